#!/usr/bin/env bash
# Runs one fuzz target for a bounded time and prints one line of figures.
#   run-fuzzer.sh BUILD_DIR TARGET SECONDS
# New inputs go to BUILD_DIR/fuzz-corpus/TARGET (the seed corpus in the repo is
# read, never written); a crash, leak, hang or sanitizer report is saved under
# BUILD_DIR/fuzz-artifacts/ and makes the script fail.
set -euo pipefail
build=$1 target=$2 seconds=$3
here=$(cd "$(dirname "$0")" && pwd)
work="$build/fuzz-corpus/$target"
artifacts="$build/fuzz-artifacts"
log="$build/fuzz-logs/$target.log"
mkdir -p "$work" "$artifacts" "$(dirname "$log")"

status=0
"$build/bin/fuzz_$target" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
  "$work" "$here/corpus/$target" >"$log" 2>&1 || status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
echo "fuzz_$target: ${runs:-?} executions in ${time:-?} s"
if [ "$status" -ne 0 ]; then
  grep -E 'Fuzz:|ERROR|SUMMARY|Test unit written' "$log" >&2 || tail -20 "$log" >&2
  echo "fuzz_$target FAILED (full log: $log)" >&2
fi
exit "$status"
