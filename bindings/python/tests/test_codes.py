"""Codes without a file: one record, columns of every kind, a DataFrame; each
equal to what the command line writes for a delimited-text file of the same
rows (the shared table of cases: valid and invalid codes, blanks, markers of
a missing value, the C50.9 and 8140/3 forms)."""
import math

import numpy
import pandas
import pytest

import icdconvert
from conftest import FIXTURES, read_rows, run_cli

CASES = FIXTURES / "cases.csv"
PARTS = ["primarySite", "histologyIcdO2", "behaviorIcdO2", "histologicTypeIcdO3"]


@pytest.fixture(scope="module", params=[False, True], ids=["every-record", "only-if-blank"])
def answered(request, cli, tmp_path_factory):
    """The table of cases, and the command line's output for it (a flags column named)."""
    only_if_blank = request.param
    folder = tmp_path_factory.mktemp("cases")
    run_cli(cli, "--input", CASES, "--output", folder / "out.csv", "--report", folder / "report.txt",
            "--flags-field", "flags", *(["--only-if-blank"] if only_if_blank else []))
    rows = read_rows(CASES)
    out = read_rows(folder / "out.csv")
    assert out[0] == rows[0] + ["behaviorCodeIcdO3", "flags"]
    return only_if_blank, rows[1:], out[1:]


def expected_answers(out):
    """(histology, behavior, flags) of each row the command line recoded; Nones for a row it kept."""
    return [(row[3], row[4], row[5]) if row[5] else (None, None, None) for row in out]


def columns_of(rows):
    return [[row[i] for row in rows] for i in range(4)]


COLUMN_KINDS = {
    "list": lambda values: values,
    "tuple": tuple,
    "numpy-object": lambda values: numpy.array(values, dtype=object),
    "numpy-str": lambda values: numpy.array(values, dtype=str),
    "numpy-bytes": lambda values: numpy.array([v.encode() for v in values], dtype="S"),
    "pandas": lambda values: pandas.Series(values, dtype=object),
    "pandas-string": lambda values: pandas.Series(values, dtype="string"),
}


@pytest.mark.parametrize("kind", COLUMN_KINDS)
def test_columns_of_every_kind_answer_as_the_command_line(answered, kind):
    only_if_blank, rows, out = answered
    make = COLUMN_KINDS[kind]
    site, histology, behavior, icdo3 = (make(column) for column in columns_of(rows))
    got = icdconvert.convert_columns(site, histology, behavior, icdo3_histologies=icdo3, only_if_blank=only_if_blank)
    assert list(zip(*(list(column) for column in got))) == expected_answers(out)
    if kind.startswith("pandas"):
        assert all(column.index.equals(site.index) for column in got)
    elif kind.startswith("numpy"):
        assert all(isinstance(column, numpy.ndarray) for column in got)
    else:
        assert all(isinstance(column, list) for column in got)


def test_one_record_at_a_time_answers_as_the_command_line(answered):
    only_if_blank, rows, out = answered
    got = [tuple(icdconvert.convert(*row[:3], icdo3_histology=row[3], only_if_blank=only_if_blank)) for row in rows]
    assert got == expected_answers(out)


def test_a_frame_is_converted_as_the_command_line_converts_the_file(answered):
    only_if_blank, rows, out = answered
    frame = pandas.DataFrame(rows, columns=PARTS, dtype=object)
    converted = icdconvert.convert_frame(frame, flags_field="flags", only_if_blank=only_if_blank)
    assert list(converted.columns) == PARTS + ["behaviorCodeIcdO3", "flags"]
    # An added column holds None where the file's appended field is empty.
    assert converted.fillna("").values.tolist() == out
    assert frame.values.tolist() == rows, "the frame given is not changed"


def test_the_forms_and_the_named_answer():
    assert icdconvert.convert("C50.9", "8140/3") == icdconvert.Codes("8140", "3", "0000")
    assert icdconvert.convert(" c509 ", "8140", "3").histology == "8140"
    assert icdconvert.convert("D500", "8000", "3") == ("9999", "9", "0100")
    assert icdconvert.convert("C509", "8140", "3", icdo3_histology="8500", only_if_blank=True) == (None,) * 3


@pytest.mark.parametrize("missing", [None, math.nan, numpy.nan, pandas.NA, "", "   ", "NA", "NULL", "\\N", ".",
                                     "NaN", "null"], ids=repr)
def test_a_missing_value_holds_no_code(missing):
    # Histology and behavior both missing: not an ICD-O-2 record, not recoded.
    assert icdconvert.convert("C509", missing, missing) == (None, None, None)
    got = icdconvert.convert_columns(["C509", "C509"], numpy.array([missing, "8140"], dtype=object),
                                     pandas.Series([missing, "3"], dtype=object).values)
    assert got == ([None, "8140"], [None, "3"], [None, "0000"])
    # A missing site reads as blank: an invalid site, as in a file.
    assert icdconvert.convert(missing, "8140", "3") == ("9999", "9", "0100")


def test_missing_values_of_pandas_columns_pass_through():
    frame = pandas.DataFrame({"primarySite": ["C509", None, "C619"],
                              "histologyIcdO2": pandas.Series(["8140", pandas.NA, None], dtype="string"),
                              "behaviorIcdO2": [numpy.nan, numpy.nan, None]})
    converted = icdconvert.convert_frame(frame)
    assert converted["histologicTypeIcdO3"].tolist() == ["9999", None, None]
    assert converted["behaviorCodeIcdO3"].tolist() == ["9", None, None]


def test_behaviors_may_be_left_out_when_the_histology_carries_them():
    got = icdconvert.convert_columns(["C50.9", "C509"], ["8140/3", "8140"])
    assert got == (["8140", "9999"], ["3", "9"], ["0000", "0001"])


def test_columns_of_different_lengths_are_refused():
    with pytest.raises(ValueError, match="different lengths: sites 2, histologies 1, behaviors 2"):
        icdconvert.convert_columns(["C509", "C509"], ["8140"], ["3", "3"])


@pytest.mark.parametrize("histologies, message", [
    (numpy.array([8140, 8000]), "histologies holds values of dtype int64, not texts"),
    ([8140, "8000"], r"histologies\[0\] is 8140 \(int\), not a text"),
    (pandas.Series([8140.0, 8000.0]), r"histologies\[0\] is 8140.0 \(float\), not a text"),
])
def test_values_that_are_not_texts_are_refused(histologies, message):
    with pytest.raises(TypeError, match=message):
        icdconvert.convert_columns(["C509", "C509"], histologies, ["3", "3"])
    with pytest.raises(TypeError, match="must be a column of texts"):
        icdconvert.convert_columns("C509", ["8140"], ["3"])


def test_a_frame_with_names_of_its_own():
    frame = pandas.DataFrame({"Site": ["C50.9", "C509", "C341"], "Morph": ["8140/3", "8000/3", ""],
                              "ICDO3": ["", "", "8070/3"], "mark": ["", "", "0"], "id": [1, 2, 3]})
    converted = icdconvert.convert_frame(frame, site_field="site", hist_field="morph", icdo3_hist_field="ICDO3",
                                         icdo3_beh_field="ICDO3", conversion_field="mark", flags_field="flags")
    assert converted["ICDO3"].tolist() == ["8140/3", "8000/3", "8070/3"]
    assert converted["mark"].tolist() == ["1", "1", "0"]
    assert converted["flags"].tolist() == ["0000", "0000", None]
    assert converted["id"].tolist() == [1, 2, 3]
    assert list(converted.columns) == ["Site", "Morph", "ICDO3", "mark", "id", "flags"]


def test_the_converted_mark():
    frame = pandas.DataFrame({"primarySite": ["C509", "D500", "C509"], "histologyIcdO2": ["8140", "8000", ""],
                              "behaviorIcdO2": ["3", "3", ""], "icdO3ConversionFlag": ["", "", "x"]})
    assert icdconvert.convert_frame(frame)["icdO3ConversionFlag"].tolist() == ["1", "", "x"]
    assert icdconvert.convert_frame(frame, no_conversion_flag=True)["icdO3ConversionFlag"].tolist() == ["", "", "x"]


@pytest.mark.parametrize("columns, options, message", [
    (["site", "histologyIcdO2"], {}, 'no column is named for the ICD-O-2 site, and the header has no column "primarySite"'),
    (["primarySite", "histologyIcdO2"], {"beh_field": "beh"}, 'the header has no column "beh"'),
    (["primarySite", "histologyIcdO2", "PRIMARYSITE"], {}, 'the header holds the column "primarySite" twice'),
    (["primarySite", "histologyIcdO2"], {"flags_field": "primarySite"}, "would be written over the column"),
])
def test_columns_that_cannot_be_used_are_refused(columns, options, message):
    with pytest.raises(ValueError, match=message):
        icdconvert.convert_frame(pandas.DataFrame(columns=columns), **options)


def test_an_empty_frame_gets_its_columns():
    converted = icdconvert.convert_frame(pandas.DataFrame(columns=["primarySite", "histologyIcdO2"]))
    assert list(converted.columns) == ["primarySite", "histologyIcdO2", "histologicTypeIcdO3", "behaviorCodeIcdO3"]
    assert len(converted) == 0
