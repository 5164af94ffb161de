#!/usr/bin/env bash
# `make bench`: times whole conversions against `cat IN > OUT` on generated
# files of 1,000,000 and 4,000,000 records of 200 characters, reports peak
# memory, then runs the engine micro-benchmark.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
work=$(mktemp -d "${TMPDIR:-/tmp}/icdconvert-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "Whole runs of icdconvert (best of 5, page cache warm; cat uses copy_file_range, an in-kernel copy):"
"$build/bin/convert_run_bench" "$build/bin/icdconvert" "$work" 1000000 4000000
if [ -x "$build/bin/convert_engine_bench" ]; then
  echo
  echo "Engine alone:"
  "$build/bin/convert_engine_bench" --benchmark_min_time=0.5
fi
