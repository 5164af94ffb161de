#!/usr/bin/env bash
# `make bench-detail`: times whole conversions against `cat IN > OUT` on generated
# files of 1,000,000 and 4,000,000 records of 200 characters, reports peak
# memory, then converts generated NAACCR XML files of 10,000 and 200,000 tumors
# (about 30 and 600 MB) against a plain parse, then delimited text of 100 MB
# and 1 GB against a plain split into fields, then runs the engine
# micro-benchmark, then the review list's: a run with a review file against the
# same run without, and a list of 1,000,000 rows opened in the review window
# (Qt's offscreen platform).
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
work=$(mktemp -d "${TMPDIR:-/tmp}/icdconvert-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "Whole runs of icdconvert (best of 5, page cache warm; cat uses copy_file_range, an in-kernel copy):"
"$build/bin/convert_run_bench" "$build/bin/icdconvert" "$work" 1000000 4000000
echo
echo "NAACCR XML: a plain expat parse of the file against the whole conversion (best of 3, page cache warm):"
"$build/bin/naaccr_xml_bench" "$work" 10000 200000
echo
echo "Delimited text: a plain split of the file into fields, a plain copy and the whole conversion (best of 3):"
"$build/bin/csv_run_bench" "$work" 100 1000
if [ -x "$build/bin/convert_engine_bench" ]; then
  echo
  echo "Engine alone:"
  "$build/bin/convert_engine_bench" --benchmark_min_time=0.5
fi
echo
echo "Review file (one record in ten listed; best of 7, runs with and without it in turn):"
"$build/bin/review_run_bench" "$build/bin/icdconvert" "$work" 1000000 4000000
if [ -x "$build/bin/review_window_bench" ]; then
  echo
  echo "Review window (a list of 1,000,000 rows):"
  QT_QPA_PLATFORM=offscreen "$build/bin/review_window_bench" "$work" 1000000
fi
echo
echo "Bindings (1,000,000 rows of codes in memory; best of 7):"
if [ -d "$build/python/icdconvert" ] && [ -x "$build/bin/bindings_engine_bench" ]; then
  bash scripts/bench-bindings.sh "$build"
else
  echo "(not built: configure $build with -DICD_PYTHON=ON -DICD_R=ON, as make test does)"
fi
