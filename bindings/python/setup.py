"""Builds the Python module icdconvert from this source tree, offline:

    pip install --no-build-isolation bindings/python

The compiled part is built by CMake from the tree's root, with only the
library entry and what it needs (ICD_LIBRARY_ONLY); the Python part is
icdconvert/ as it stands. It needs what scripts/install-deps.sh installs:
a C++20 compiler, CMake, pybind11, and the expat and zlib headers.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent


def version():
    """The one version of the project: project() in the root CMakeLists.txt."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(icdconvert VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    """Builds the target _icdconvert with CMake and puts it where the package wants it."""

    def build_extension(self, ext):
        build = pathlib.Path(os.environ.get("ICDCONVERT_CMAKE_BUILD", pathlib.Path(self.build_temp) / "cmake"))
        build = build.resolve()
        configure = ["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DICD_LIBRARY_ONLY=ON", "-DICD_PYTHON=ON", f"-DPython_EXECUTABLE={sys.executable}"]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        if shutil.which("ccache"):
            configure += ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"]
        subprocess.check_call(configure)
        subprocess.check_call(["cmake", "--build", str(build), "--target", "_icdconvert",
                               "-j", os.environ.get("ICDCONVERT_JOBS", str(os.cpu_count() or 1))])
        built = [path for path in (build / "python" / "icdconvert").iterdir() if path.name.startswith("_icdconvert.")]
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


setup(
    name="icdconvert",
    version=version(),
    description="ICD-O-2 to ICD-O-3 conversion of cancer-registry records",
    license="MIT",
    packages=["icdconvert"],
    ext_modules=[Extension("icdconvert._icdconvert", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    python_requires=">=3.9",
    install_requires=["numpy"],
    extras_require={"pandas": ["pandas"], "dask": ["dask[dataframe]", "distributed"]},
    zip_safe=False,
)
