#!/usr/bin/env bash
# Runs one fuzz target for a bounded time (and, when given, a bounded number of
# executions) and prints one line of figures.
#   run-fuzzer.sh BUILD_DIR TARGET SECONDS [RUNS]
#   run-fuzzer.sh BUILD_DIR TARGET seeds
# The second form adds to the seed corpus the fewest inputs of the run corpus
# that keep all the coverage it reached (-set_cover_merge), with the same
# limits as a run, so that no seed is longer than a run may read.
# New inputs go to BUILD_DIR/fuzz-corpus/TARGET (a run only reads the seed
# corpus in the repo); a crash, leak, hang or sanitizer report is saved under
# BUILD_DIR/fuzz-artifacts/ and makes the script fail. Each line of the log
# BUILD_DIR/fuzz-logs/TARGET.log starts with the second it was printed, so the
# coverage at half time can be told from the coverage at the end.
set -uo pipefail
build=$1 target=$2 seconds=$3 runs=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
work="$build/fuzz-corpus/$target"
artifacts="$build/fuzz-artifacts"
log="$build/fuzz-logs/$target.log"
mkdir -p "$work" "$artifacts" "$(dirname "$log")"

limits=(-max_len=16384 -timeout=10 -rss_limit_mb=2048)
if [ "$seconds" = seeds ]; then
  log="$build/fuzz-logs/$target-seeds.log"
  "$build/bin/fuzz_$target" -set_cover_merge=1 "${limits[@]}" "$here/corpus/$target" "$work" >"$log" 2>&1 ||
    { tail -20 "$log" >&2; exit 1; }
  echo "fuzz_$target: $(grep -o '[0-9]* new files.*' "$log")"
  exit 0
fi

options=(-max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 -artifact_prefix="$artifacts/$target-")
[ -n "$runs" ] && options+=(-runs="$runs")
# A target's words (fuzz/TARGET.dict), when it has some.
[ -f "$here/$target.dict" ] && options+=(-dict="$here/$target.dict")
# Whole runs and the text-mode files gain most from long inputs at once.
case $target in wrapper) options+=(-len_control=0) ;; esac

started=$(date +%s)
"$build/bin/fuzz_$target" "${options[@]}" "$work" "$here/corpus/$target" 2>&1 |
  while IFS= read -r line; do printf '%(%s)T %s\n' -1 "$line"; done >"$log"
status=${PIPESTATUS[0]}
ended=$(date +%s)

# The coverage ("cov: N") on the last status line printed up to a moment.
coverage_at() { awk -v until="$1" '$1 <= until && match($0, /cov: [0-9]+/) { c = substr($0, RSTART + 5, RLENGTH - 5) } END { print c }' "$log"; }
runs_done=$(sed -n 's/^[0-9]* stat::number_of_executed_units: *//p' "$log" | tail -1)
rate=$(sed -n 's/^[0-9]* stat::average_exec_per_sec: *//p' "$log" | tail -1)
half=$(coverage_at $(( (started + ended) / 2 )))
end=$(coverage_at "$ended")
crashes=$([ "$status" -ne 0 ] && echo 1 || echo 0)
echo "fuzz_$target: ${runs_done:-?} executions in $(( ended - started )) s (${rate:-?}/s), coverage ${half:-?} at half time, ${end:-?} at the end, crashes $crashes"
if [ "$status" -ne 0 ]; then
  grep -E 'Fuzz:|ERROR|SUMMARY|Test unit written' "$log" >&2 || tail -20 "$log" >&2
  echo "fuzz_$target FAILED (full log: $log)" >&2
fi
exit "$status"
