"""A Dask DataFrame converted partition by partition on a LocalCluster of two
worker processes gives the single-process result, row for row."""
import os
import pathlib

import numpy
import pandas
import pytest

import icdconvert
from conftest import FIXTURES, read_rows

dask_dataframe = pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("distributed")

pytestmark = pytest.mark.dask

PARTITIONS = 30
ROWS = 100_000  # a partition's: 3,000,000 rows in all


def make_partition(number):
    """Rows of the table of cases in an order of the partition's own, with a record number."""
    cases = numpy.array(read_rows(FIXTURES / "cases.csv")[1:], dtype=object)
    picks = numpy.random.default_rng(number).integers(0, len(cases), ROWS)
    rows = cases[picks]
    frame = pandas.DataFrame({"recordNumber": numpy.arange(number * ROWS, (number + 1) * ROWS),
                              "primarySite": rows[:, 0], "histologyIcdO2": rows[:, 1],
                              "behaviorIcdO2": rows[:, 2], "histologicTypeIcdO3": rows[:, 3]})
    return frame.set_index(pandas.RangeIndex(number * ROWS, (number + 1) * ROWS))


def row_hashes(frame):
    return pandas.util.hash_pandas_object(frame, index=True)


@pytest.fixture(scope="module")
def cluster():
    # The workers import icdconvert and this module as the test process does.
    paths = [str(pathlib.Path(icdconvert.__file__).parents[1]), str(pathlib.Path(__file__).parent)]
    os.environ["PYTHONPATH"] = os.pathsep.join(paths + os.environ.get("PYTHONPATH", "").split(os.pathsep))
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                  memory_limit="4GiB") as local, distributed.Client(local) as client:
        yield client


def test_partitions_on_two_workers_equal_one_process(cluster):
    options = {"flags_field": "flags", "only_if_blank": True}
    frame = dask_dataframe.from_map(make_partition, range(PARTITIONS))
    converted = icdconvert.convert_dask_frame(frame, **options)
    # The hash of every row, computed on the workers; and one partition whole.
    hashes = converted.map_partitions(row_hashes, meta=("hash", "uint64")).compute()
    first = converted.get_partition(0).compute()
    assert len(cluster.scheduler_info()["workers"]) == 2

    whole = icdconvert.convert_frame(pandas.concat([make_partition(n) for n in range(PARTITIONS)]), **options)
    assert len(whole) == PARTITIONS * ROWS
    assert list(converted.columns) == list(whole.columns)
    assert (converted.dtypes == whole.dtypes).all(), "the meta is the result's"
    pandas.testing.assert_series_equal(hashes, row_hashes(whole), check_names=False)
    pandas.testing.assert_frame_equal(first, whole.iloc[:ROWS])
    assert (whole["flags"].notna() & whole["histologicTypeIcdO3"].notna()).sum() > PARTITIONS * ROWS // 2
