#!/bin/sh
# pip builds the module from the source tree with nothing from the network
# and installs it into a folder of its own, where it converts a record.
# Usage: pip-install-test.sh PYTHON WORK_FOLDER
set -eu
python=$1
work=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
# CMake's own build folder for pip, kept between runs so a rebuild is cheap.
ICDCONVERT_CMAKE_BUILD="$work.cmake" PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1 \
  "$python" -m pip install --quiet --no-build-isolation --no-deps --target "$work/site" "$here"
cd "$work"
PYTHONPATH="$work/site" "$python" -c '
import icdconvert
assert icdconvert.__file__.startswith("'"$work"'/site/"), icdconvert.__file__
codes = icdconvert.convert("C50.9", "8140/3")
assert codes == ("8140", "3", "0000"), codes
print("installed icdconvert", icdconvert.__version__, "converts C50.9 8140/3 to", codes)
'
