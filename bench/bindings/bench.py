"""The Python module's speed: convert_columns over the rows of ROWS.csv held
as pandas string columns, NumPy arrays and plain lists, best of seven, in
rows per second of the thread's CPU time (the machine may be shared) and as
a multiple of the engine's own time a row (given by the C++ loop). Every kind must give the engine's checksum.

Usage: bench.py ROWS.csv ENGINE_NS_PER_ROW ENGINE_CHECKSUM"""
import sys
import time

import numpy
import pandas

import icdconvert

path, engine_ns, engine_sum = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
frame = pandas.read_csv(path, header=None, names=["site", "histology", "behavior"], dtype=str,
                        keep_default_na=False)
kinds = {
    "pandas Series (object)": [frame[c] for c in frame.columns],
    "pandas Series (string dtype)": [frame[c].astype("string") for c in frame.columns],
    "NumPy arrays (object)": [frame[c].to_numpy() for c in frame.columns],
    "NumPy arrays (str, 'U')": [frame[c].to_numpy().astype(str) for c in frame.columns],
    "Python lists": [frame[c].tolist() for c in frame.columns],
}


def checksum(columns):
    counts = pandas.Series(numpy.concatenate([numpy.asarray(column, dtype=object) for column in columns])).value_counts()
    return sum(count * sum(text.encode()) for text, count in counts.items())


for name, columns in kinds.items():
    best = float("inf")
    for _ in range(7):
        start = time.thread_time()
        answers = icdconvert.convert_columns(*columns)
        best = min(best, time.thread_time() - start)
    assert checksum(answers) == engine_sum, name
    ns = best / len(frame) * 1e9
    print(f"Python, {name:<28} {len(frame) / best:10.0f} rows/s {ns:8.1f} ns/row  {ns / engine_ns:4.2f} x the engine")

start = time.thread_time()
icdconvert.convert_frame(frame.rename(columns={"site": "primarySite", "histology": "histologyIcdO2",
                                               "behavior": "behaviorIcdO2"}))
took = time.thread_time() - start
print(f"Python, {'convert_frame (one call)':<28} {len(frame) / took:10.0f} rows/s {took / len(frame) * 1e9:8.1f} ns/row")
