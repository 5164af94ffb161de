"""convert_file: the command line's run through the library entry. One file
of each record format gives the command line's output and report byte for
byte; options are named as Python names them in every message; errors are
exceptions; a run can be watched and stopped, with the GIL released."""
import threading
import time

import pandas
import pytest

import icdconvert
from conftest import EXAMPLES, FIXTURES, csv_rows, run_cli

FIXED_WIDTH = {"in_length": 60, "out_length": 60, "site_col": 11, "hist_col": 21, "beh_col": 25,
               "icdo3_hist_col": 31, "icdo3_beh_col": 35, "flags_col": 41, "conversion_col": 46}

# One file of each record format, with options as Python gives them.
RUNS = {
    "fixed-width": (EXAMPLES / "sample.txt", FIXED_WIDTH),
    "fixed-width-settings": (EXAMPLES / "sample.txt", {"settings": EXAMPLES / "sample.cvt", "only_if_blank": True}),
    "naaccr-xml": (FIXTURES / "registry.xml", {"flags_item": "myFlags"}),
    "csv": (FIXTURES / "extract.csv", {"flags_field": "flags", "no_conversion_flag": False}),
}


def command_line_options(options):
    """The same options as the command line takes them."""
    for name, value in options.items():
        if value is False:
            continue
        yield "--" + name.replace("_", "-")
        if value is not True:
            yield str(value)


@pytest.mark.parametrize("name", RUNS)
def test_each_format_gives_the_command_lines_bytes(cli, tmp_path, name):
    source, options = RUNS[name]
    (tmp_path / "cli").mkdir()
    (tmp_path / "py").mkdir()
    done = run_cli(cli, "--input", source, "--output", tmp_path / "cli" / "out", "--report",
                   tmp_path / "cli" / "report.txt", "--review", tmp_path / "cli" / "review.csv",
                   *command_line_options(options))
    result = icdconvert.convert_file(source, tmp_path / "py" / "out", tmp_path / "py" / "report.txt",
                                     review=tmp_path / "py" / "review.csv", **options)
    for file in ("out", "report.txt", "review.csv"):
        assert (tmp_path / "py" / file).read_bytes() == (tmp_path / "cli" / file).read_bytes(), file
    review_line = f"{result.listed} records listed for review in {tmp_path / 'cli' / 'review.csv'}\n"
    assert result.report + review_line == done.stdout
    assert [f"icdconvert: {notice}" for notice in result.notices] == done.stderr.splitlines()
    assert result.counts.read == result.counts.written > 0
    assert result.review_written and result.listed == result.needed > 0


def test_the_result_tells_the_counts_and_notices(tmp_path):
    result = icdconvert.convert_file(FIXTURES / "extract.csv", tmp_path / "out.csv", tmp_path / "report.txt")
    assert result.format == "csv"
    assert result.counts == icdconvert.Counts(read=7, written=7, not_converted=2, hand_review_1=2, hand_review_2=0,
                                              site_out_of_range=1, invalid_histology=0, invalid_behavior=1,
                                              incomplete_tail=0, without_icdo2=1, icdo3_lost_to_blank_icdo2=0)
    assert result.notices == ["1 record without an ICD-O-2 histology or behavior was left as it was"]
    assert result.preview is None


def test_a_dry_run_writes_nothing(cli, tmp_path):
    done = run_cli(cli, "--input", FIXTURES / "registry.xml", "--output", tmp_path / "out.xml", "--report",
                   tmp_path / "report.txt", "--dry-run")
    result = icdconvert.convert_file(FIXTURES / "registry.xml", tmp_path / "out.xml", tmp_path / "report.txt",
                                     dry_run=True)
    assert list(tmp_path.iterdir()) == []
    assert done.stdout == result.report


def test_a_preview_gives_the_command_lines_rows_as_a_frame(cli, monkeypatch):
    monkeypatch.chdir(EXAMPLES)  # the settings file names its input relative to the current folder
    options = {"settings": EXAMPLES / "sample.cvt", "site_col": 12, "id_col": 1, "id_length": 10}
    done = run_cli(cli, *command_line_options(options), "--preview", 5, cwd=EXAMPLES)
    result = icdconvert.convert_file(**options, preview=5)
    rows = csv_rows(done.stdout)
    assert isinstance(result.preview, pandas.DataFrame)
    assert list(result.preview.columns) == rows[0]
    assert result.preview.values.tolist() == rows[1:]
    assert result.warnings == [line.removeprefix("icdconvert: warning: ") for line in done.stderr.splitlines()]
    assert result.warnings, "a site column one off is warned about"


@pytest.mark.parametrize("options, error, message", [
    ({"in_length": "x"}, icdconvert.SettingsError, "in_length needs a whole number written in digits, not 'x'"),
    ({"in_length": 60.0}, ValueError, "in_length needs a whole number written in digits, not '60.0'"),
    ({"bogus": 1}, ValueError, "unknown option 'bogus'"),
    ({"dry_run": "yes"}, ValueError, "dry_run takes no value"),
    ({"in_length": 60}, ValueError, "out_length is required"),
    ({"format": "csv", "site_col": 11}, ValueError, "site_col does not apply to the csv format"),
    ({**FIXED_WIDTH, "preview": 5, "dry_run": True}, ValueError, "preview and dry_run do not go together"),
    ({**FIXED_WIDTH, "site_col": 59}, ValueError, "call path: "),
])
def test_options_that_cannot_be_run_raise_value_error(tmp_path, options, error, message):
    with pytest.raises(error, match=message.replace("(", r"\(")) as raised:
        icdconvert.convert_file(EXAMPLES / "sample.txt", None if "preview" in options else tmp_path / "out",
                                None if "preview" in options else tmp_path / "report", **options)
    assert isinstance(raised.value, ValueError)
    assert list(tmp_path.iterdir()) == []


def test_a_settings_file_that_cannot_be_read_is_a_value_error(tmp_path):
    with pytest.raises(ValueError, match="cannot read the settings file"):
        icdconvert.convert_file(settings=tmp_path / "missing.cvt")


def test_files_that_cannot_be_opened_or_written_raise_os_error(tmp_path):
    with pytest.raises(OSError, match="cannot be opened") as raised:
        icdconvert.convert_file(tmp_path / "missing.csv", tmp_path / "out.csv", tmp_path / "report.txt")
    assert isinstance(raised.value, icdconvert.FileError)
    with pytest.raises(OSError, match="call path"):
        icdconvert.convert_file(EXAMPLES / "sample.txt", tmp_path / "no-folder" / "out", tmp_path / "report",
                                **FIXED_WIDTH)
    bad = tmp_path / "bad.csv"
    bad.write_text("primarySite,histologyIcdO2\nC509,8140,3\n")
    with pytest.raises(OSError, match="line 2: the row has 3 fields where the header has 2") as raised:
        icdconvert.convert_file(bad, tmp_path / "out.csv", tmp_path / "report.txt")
    assert raised.value.result.counts.read == 0
    assert sorted(path.name for path in tmp_path.iterdir()) == ["bad.csv"]


@pytest.fixture(scope="module")
def large_csv(tmp_path_factory):
    """Delimited text of 200,000 records: a run long enough to be watched."""
    path = tmp_path_factory.mktemp("large") / "large.csv"
    with open(path, "w") as file:
        file.write("primarySite,histologyIcdO2,behaviorIcdO2\n")
        file.write("C509,8140,3\nC619,8000,3\nD500,8120,0\n" * 66667)
    return path


def test_progress_is_told_and_false_stops_the_run(large_csv, tmp_path):
    calls = []

    def progress(records, read, total):
        calls.append((records, read, total))
        return False

    with pytest.raises(icdconvert.RunStopped, match="The run was stopped after 1024 records") as raised:
        icdconvert.convert_file(large_csv, tmp_path / "out.csv", tmp_path / "report.txt", progress=progress)
    assert calls == [(1024, calls[0][1], large_csv.stat().st_size)]
    assert raised.value.result.records_handled == 1024
    assert list(tmp_path.iterdir()) == [], "a stopped run of delimited text leaves no file"


def test_a_callback_that_raises_stops_the_run(large_csv, tmp_path):
    def progress(records, read, total):
        raise KeyError("enough")

    with pytest.raises(icdconvert.RunStopped) as raised:
        icdconvert.convert_file(large_csv, tmp_path / "out.csv", tmp_path / "report.txt", progress=progress)
    assert isinstance(raised.value.__cause__, KeyError)


def test_progress_that_goes_on_sees_the_run_to_its_end(large_csv, tmp_path):
    calls = []
    result = icdconvert.convert_file(large_csv, tmp_path / "out.csv", tmp_path / "report.txt",
                                     progress=lambda *told: calls.append(told))
    assert result.counts.read == 200001
    assert calls and all(records <= 200001 and read <= total for records, read, total in calls)


def test_the_gil_is_released_while_a_file_runs(large_csv, tmp_path):
    seen = []
    done = threading.Event()

    def count():
        while not done.is_set():
            seen.append(time.monotonic())
            time.sleep(0.001)

    thread = threading.Thread(target=count)
    thread.start()
    try:
        start = time.monotonic()
        icdconvert.convert_file(large_csv, tmp_path / "out.csv", tmp_path / "report.txt", dry_run=True)
        end = time.monotonic()
    finally:
        done.set()
        thread.join()
    during = [t for t in seen if start < t < end]
    assert len(during) >= 5, f"the other thread ran {len(during)} times in {end - start:.3f} s of the run"


def test_help_is_a_manual():
    text = icdconvert.convert_file.__doc__
    for option in ("in_length=N", "site_col=N", "settings=FILE", "only_if_blank=True", "preview=N", "flags_field"):
        assert option in text
    for name in icdconvert.__all__:
        assert getattr(icdconvert, name).__doc__, name
