"""ICD-O-2 codes to ICD-O-3, as a call in Python.

The same conversion as the icdconvert program, through the same library:
each record's ICD-O-2 site, histology and behavior give its ICD-O-3
histology and behavior and four conversion flags (hand review 1 or 2, site
out of range, invalid histology, invalid behavior; "0000" when none is set).

    convert(site, histology, behavior)        one record
    convert_columns(sites, histologies, behaviors)
                                              columns: lists, NumPy arrays,
                                              pandas Series of texts
    convert_frame(df)                         a pandas DataFrame whose columns
                                              carry the NAACCR item names
    convert_dask_frame(ddf)                   a Dask DataFrame, partition by
                                              partition (data beyond one
                                              machine's memory)
    convert_file(input, output, report, ...)  a file of any size (fixed-width
                                              records, NAACCR XML, delimited
                                              text), streamed, with the report

Codes are read as a file of delimited text holds them: a site as "C509" or
"C50.9", a histology as "8140" or "8140/3" (the behavior carried with it), a
behavior as "3"; blanks around a value do not count; any other value is an
invalid code (flagged, never guessed at). A record whose histology and
behavior both hold no code (None, NaN, pandas.NA, empty, blank, or a marker
such as "NA", "NULL", "\\N", ".", "NaN", "null") is not an ICD-O-2 record: it
is not recoded and its ICD-O-3 values are left as they are.

Exceptions: ValueError (SettingsError) for options or settings that cannot
be run and columns that do not fit; OSError (FileError) for files that
cannot be read or written; RunStopped when a run was stopped; TypeError for
a value that is not a text (read code columns as text: dtype=str).
"""

import collections
import dataclasses
import os
import sys
import typing

import numpy

from . import _icdconvert

__version__ = _icdconvert.__version__

__all__ = [
    "Codes", "Columns", "Counts", "ConversionResult", "SettingsError", "FileError", "RunStopped",
    "convert", "convert_columns", "convert_frame", "convert_dask_frame", "convert_file",
]

Codes = collections.namedtuple("Codes", "histology behavior flags")
Codes.__doc__ = """One record's answer: ICD-O-3 histology (4 characters), behavior (1)
and the four conversion flags; each None when the record was not recoded."""

Columns = collections.namedtuple("Columns", "histology behavior flags")
Columns.__doc__ = """Columns of answers, each of the kind of the sites given (a list, a NumPy
array of objects, or a pandas Series with the same index); None in the rows
not recoded."""

Counts = collections.namedtuple(
    "Counts",
    "read written not_converted hand_review_1 hand_review_2 site_out_of_range invalid_histology "
    "invalid_behavior incomplete_tail without_icdo2 icdo3_lost_to_blank_icdo2")
Counts.__doc__ = """The report's eight counts (read ... invalid_behavior), then what is told
after it: the bytes of a record cut short at the end of the input, the
records without an ICD-O-2 code (left as they were), and the ICD-O-3
histologies that a blank ICD-O-2 code replaced by 9999."""


class SettingsError(ValueError):
    """Options or settings that cannot be run as given; no file was written.
    `result` holds what the library told (a preview's rows read before)."""

    def __init__(self, message, result=None):
        super().__init__(message)
        self.result = result


class FileError(OSError):
    """A file of the run could not be opened, read as its format, created or
    written. `result` holds what the library told."""

    def __init__(self, message, result=None):
        super().__init__(message)
        self.result = result


class RunStopped(Exception):
    """The run was stopped (by the progress callback or by Ctrl-C) before it
    finished. `result.records_handled` is the number of records handled."""

    def __init__(self, message, result=None):
        super().__init__(message)
        self.result = result


@dataclasses.dataclass
class ConversionResult:
    """What a run, a dry run or a preview told.

    format:          the record format the input was read as
    counts:          Counts (of a run or a dry run)
    report:          the report's text, as the report file holds it (LF line ends)
    notices:         what the run left unconverted, one notice a line
    warnings:        before a dry run or a preview: what the first records suggest is wrong
    listed, needed:  records listed for review (would be, in a dry run), and those needing it
    review_written:  the review file is in place, whole
    preview:         a preview's rows as a pandas DataFrame (None unless preview=N)
    records_handled: of a stopped run, the records handled before the stop
    """
    format: str
    counts: Counts
    report: str
    notices: typing.List[str]
    warnings: typing.List[str]
    listed: int
    needed: int
    review_written: bool
    preview: typing.Any = None
    records_handled: int = 0


def _missing_marker():
    """pandas.NA when pandas is loaded (a missing value of its string columns)."""
    pandas = sys.modules.get("pandas")
    return getattr(pandas, "NA", None) if pandas is not None else None


def convert(site, histology, behavior=None, *, icdo3_histology=None, only_if_blank=False):
    """Converts one record's ICD-O-2 codes: returns Codes(histology, behavior, flags).

    convert("C509", "8140", "3") and convert("C50.9", "8140/3") give
    Codes(histology='8140', behavior='3', flags='0000'). A record whose
    histology and behavior hold no code gives three Nones; so does one whose
    icdo3_histology is not blank when only_if_blank is set.
    """
    return Codes(*_icdconvert.convert_one(site, histology, behavior, icdo3_histology, bool(only_if_blank),
                                          _missing_marker()))


def _column(values, name):
    """A column as the compiled part reads it: a list, or a NumPy array."""
    if values is None or isinstance(values, (list, numpy.ndarray)):
        return values
    if isinstance(values, (str, bytes)):
        raise TypeError(f"{name} must be a column of texts, not one text")
    to_numpy = getattr(values, "to_numpy", None)
    if to_numpy is not None:
        return to_numpy(dtype=object)  # a pandas Series, Index or array
    return list(values)


def _object_array(length):
    return numpy.full(length, None, dtype=object)


def convert_columns(sites, histologies, behaviors=None, *, icdo3_histologies=None, only_if_blank=False):
    """Converts columns of ICD-O-2 codes: returns Columns(histology, behavior, flags).

    sites, histologies, behaviors: lists, NumPy arrays (of objects, of str or
    of bytes) or pandas Series of texts, all of one length (else ValueError).
    behaviors may be None when every histology carries its behavior ("8140/3").
    A missing value (None, NaN, pandas.NA) is an empty one: a row whose
    histology and behavior are both missing or blank is not recoded, as in a
    file. The answers come back as the kind of `sites` (a list, a NumPy array
    of objects, a Series with the same index), None in each row not recoded.

    icdo3_histologies with only_if_blank: rows whose ICD-O-3 histology is not
    blank are not recoded either.

    Faster on NumPy arrays and pandas Series than on lists (see the README).
    """
    columns = [_column(values, name) for values, name in
               ((sites, "sites"), (histologies, "histologies"), (behaviors, "behaviors"),
                (icdo3_histologies, "icdo3_histologies"))]
    length = len(columns[0])
    out = [_object_array(length) for _ in range(3)]
    _icdconvert.convert_into(*columns, bool(only_if_blank), _missing_marker(), *out, None,
                             ["sites", "histologies", "behaviors", "icdo3_histologies"])
    if isinstance(sites, numpy.ndarray):
        return Columns(*out)
    pandas = sys.modules.get("pandas")
    if pandas is not None and isinstance(sites, pandas.Series):
        return Columns(*(pandas.Series(column, index=sites.index, name=name, copy=False)
                         for column, name in zip(out, Columns._fields)))
    return Columns(*(column.tolist() for column in out))


def convert_frame(df, *, site_field=None, hist_field=None, beh_field=None, icdo3_hist_field=None,
                  icdo3_beh_field=None, flags_field=None, conversion_field=None, no_conversion_flag=False,
                  only_if_blank=False):
    """Converts a pandas DataFrame of records: returns a new DataFrame.

    The columns are found by name as a run of delimited text finds them
    (case and blanks around a name aside), each option named as the command
    line's option: left out, a column takes its NAACCR item name:
    primarySite, histologyIcdO2, behaviorIcdO2 (may be missing when the
    histology carries the behavior, "8140/3"), histologicTypeIcdO3,
    behaviorCodeIcdO3, icdO3ConversionFlag.

    Each recoded row gets its ICD-O-3 histology and behavior (texts), the four
    flags when flags_field names a column, and the converted mark "1" when
    its new histology is not 9999, in the column conversion_field names or
    in icdO3ConversionFlag when the frame has one (no_conversion_flag leaves
    it alone). A written column the frame lacks is added at the end. Rows
    not recoded (no ICD-O-2 code; with only_if_blank, an ICD-O-3 histology
    already there) keep their values; in an added column they hold None.
    Naming the ICD-O-3 histology and behavior as one column writes "8140/3"
    there. The frame given is not changed. ValueError says why columns
    cannot be used as named.
    """
    import pandas
    if not isinstance(df, pandas.DataFrame):
        raise TypeError("convert_frame takes a pandas DataFrame")
    names = [str(name) for name in df.columns]
    plan = _icdconvert.plan_columns(names, site_field or "", hist_field or "", beh_field or "",
                                    icdo3_hist_field or "", icdo3_beh_field or "", flags_field or "",
                                    conversion_field or "", not no_conversion_flag)
    rows = len(df)
    width = len(names)

    def read(part):  # a column the frame has; None for one it lacks
        at = plan[part]
        return None if at is None or at >= width else df.iloc[:, at].to_numpy(dtype=object)

    targets = {}  # position -> array of the new column

    def target(part):
        at = plan[part]
        if at is None:
            return None
        if at not in targets:
            if at < width:
                targets[at] = numpy.array(df.iloc[:, at].to_numpy(dtype=object), dtype=object, copy=True)
            else:
                targets[at] = _object_array(rows)
        return targets[at]

    columns = [read("site"), read("histology"), read("behavior"), read("icdo3_histology")]
    _icdconvert.convert_into(*columns, bool(only_if_blank), _missing_marker(), target("icdo3_histology"),
                             target("icdo3_behavior"), target("flags"), target("conversion"),
                             [names[plan[part]] if plan[part] is not None and plan[part] < width else part
                              for part in ("site", "histology", "behavior", "icdo3_histology")])
    out = df.copy(deep=False)
    for at in sorted(targets):
        if at < width:
            out.isetitem(at, targets[at])
        else:
            out[plan["appended"][at - width]] = targets[at]
    return out


def convert_dask_frame(ddf, **options):
    """Converts a Dask DataFrame partition by partition (convert_frame on each,
    with its meta): returns the lazy Dask DataFrame; call .compute() or write
    it out. For data beyond one machine's memory; a file of any size converts
    on one machine with convert_file, streaming. Options as convert_frame's.
    """
    meta = convert_frame(ddf._meta, **options)
    return ddf.map_partitions(convert_frame, meta=meta, **options)


def _option_value(name, value):
    """An option's text as the library takes it; None when left out."""
    if value is None or value is False:
        return None
    if value is True:
        return ""
    if isinstance(value, os.PathLike):
        return os.fspath(value)
    return str(value)


def _raise_for(told, result):
    message = told["message"]
    if told["call_path"]:
        message += f" (call path: {told['call_path']})"
    status, failure = told["status"], told["failure"]
    if status == "stopped":
        if told["stages_files"]:
            message += " The output file and the report file were left as they were."
        else:
            message += " The output file holds the records written before the stop, each whole; the report file is empty."
        stopped_by = told.get("stopped_by")
        if stopped_by is not None:
            raise RunStopped(message, result) from stopped_by[1].with_traceback(stopped_by[2])
        raise RunStopped(message, result)
    if status == "bad-usage" or (status == "failed" and failure == "settings"):
        raise SettingsError(message, result)
    raise FileError(message, result)


def convert_file(input=None, output=None, report=None, *, progress=None, **options):
    """Converts a file as the icdconvert program's `convert` command does,
    streaming (any size, little memory): returns a ConversionResult.

    Every option of the command line is a keyword argument named with "_"
    for "-" (--in-length is in_length, --site-col site_col, --settings
    settings): a number or a text as its value, True for a switch
    (only_if_blank=True, dry_run=True), None or False to leave it out.
    preview=N reads the first N records and writes nothing: their rows are
    result.preview, a pandas DataFrame. dry_run=True converts and counts the
    whole input but writes no file. The record format is recognised from the
    input (format="naaccr-xml", "csv" or "fixed-width" names it).

    progress, when given, is called now and then (about ten times a second)
    with (records_read, bytes_read, bytes_total) while a run reads its input;
    returning False, or raising, stops the run (RunStopped, chained to the
    exception raised). Ctrl-C stops it too. The GIL is released while the
    files are read and written.

    Raises SettingsError (a ValueError) for options or settings that cannot
    be run, FileError (an OSError) for a file that cannot be opened, read as
    its format, created or written, each with the library's message; each
    carries `result`. The output, report and review files are left as the
    command line leaves them (see the README).

    The options:
    """
    given = [("input", input), ("output", output), ("report", report)] + list(options.items())
    texts = [(name, text) for name, text in ((name, _option_value(name, value)) for name, value in given)
             if text is not None]
    preview = any(name == "preview" for name, _ in texts)
    told = _icdconvert.convert_file(texts, progress, preview)
    table = None
    if told["preview"] is not None:
        import pandas
        table = pandas.DataFrame(told["preview"]["rows"], columns=told["preview"]["titles"], dtype=object)
    result = ConversionResult(format=told["format"], counts=Counts(**told["counts"]), report=told["report"],
                              notices=list(told["notices"]), warnings=list(told["warnings"]),
                              listed=told["listed"], needed=told["needed"], review_written=told["review_written"],
                              preview=table, records_handled=told["records_handled"])
    if told["status"] != "completed":
        _raise_for(told, result)
    return result


def _options_help():
    """The command line's options as keyword arguments, from the library's table."""
    import re
    lines = []
    for name, value, text, formats in _icdconvert.options_table():
        text = re.sub(r"--([a-z0-9-]+)", lambda option: option.group(1).replace("-", "_"), text)
        text = text.replace(" (see below)", "")
        left = f"{name}={value}" if value else f"{name}=True"
        where = f" [{formats}]" if formats else ""
        lines.append(f"        {left:<24} {text}{where}")
    return "\n".join(lines)


convert_file.__doc__ += "\n" + _options_help() + "\n"
