"""What the tests of the Python module share: the command line they compare
with (ICD_CLI, else build/bin/icdconvert), the shared fixtures, and a run of
the command line."""
import csv
import io
import os
import pathlib
import subprocess

import pytest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
FIXTURES = ROOT / "bindings" / "fixtures"
EXAMPLES = pathlib.Path(os.environ.get("ICD_EXAMPLES", ROOT / "examples"))


def pytest_configure(config):
    config.addinivalue_line("markers", "dask: runs a Dask LocalCluster of two worker processes")


@pytest.fixture(scope="session")
def cli():
    path = pathlib.Path(os.environ.get("ICD_CLI", ROOT / "build" / "bin" / "icdconvert"))
    assert path.exists(), f"the command line {path} is needed (set ICD_CLI)"
    return path


def run_cli(cli, *options, cwd=None, check=True):
    """icdconvert convert OPTIONS...: the finished process, its output as text."""
    done = subprocess.run([str(cli), "convert", *map(str, options)], cwd=cwd, capture_output=True, text=True)
    if check:
        assert done.returncode == 0, done.stderr
    return done


def read_rows(path):
    """A delimited-text file's rows as lists of texts, the header first."""
    with open(path, newline="", encoding="utf-8") as file:
        return list(csv.reader(file))


def csv_rows(text):
    return list(csv.reader(io.StringIO(text)))
