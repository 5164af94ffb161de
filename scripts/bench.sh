#!/usr/bin/env bash
# `make bench`: each record format's whole run against its floor, the cost of
# a program that must move every byte through itself, and against the same
# run of an earlier commit built beside this one.
#
#   fixed-width   icdconvert convert   vs  dd bs=256k of the same bytes, and a copy that
#                                          writes each LF as CR LF as the run must
#                                          (bench_text_mode_copy: the least such a program does)
#   delimited     icdconvert convert   vs  dd bs=256k, and dd bs=256k conv=fsync
#                                          (a run syncs its output before the rename)
#   NAACCR XML    icdconvert convert   vs  xmlwf -r (a plain expat parse)
#
# Every command runs once to warm the page cache, then the commands of a
# format run in turn, RUNS rounds (the order rotating each round); the table
# gives the medians of wall and processor (user + system) time and the
# medians of the rounds' ratios, this build to each other command. A ratio to
# the earlier commit above 1.05 is flagged SLOWER. Nothing here is a test:
# the figures go to docs/benchmarks.md.
#
# Settings (environment):
#   BENCH_RUNS=7              rounds per format
#   BENCH_FIXED_RECORDS=1000000 BENCH_FIXED_LENGTH=200
#   BENCH_CSV_MB=300          size of the delimited-text file (the issue's large figure: 1000)
#   BENCH_XML_TUMORS=20000    tumors in the NAACCR XML file (about 75 MB)
#   BENCH_FORMATS="fixed csv xml"
#   BENCH_BASE=REV            the earlier commit; default: the latest tag, else 6b9de00
#                             (the last commit before the reliability rounds); "none" skips it.
#                             A format the base cannot convert is shown without it.
#   BENCH_WORK=DIR            where inputs and outputs go (default build-bench/work, on the
#                             project's disk, as a user's files would be)
#   JOBS=2                    parallel jobs when building the base
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
root=$PWD
runs=${BENCH_RUNS:-7}
fixed_records=${BENCH_FIXED_RECORDS:-1000000}
fixed_length=${BENCH_FIXED_LENGTH:-200}
csv_mb=${BENCH_CSV_MB:-300}
xml_tumors=${BENCH_XML_TUMORS:-20000}
formats=${BENCH_FORMATS:-fixed csv xml}
jobs=${JOBS:-2}
tool=$root/$build/bin/icdconvert
inputs=$root/$build/bin/bench_inputs
text_mode_copy=$root/$build/bin/bench_text_mode_copy
work=${BENCH_WORK:-$root/build-bench/work}
mkdir -p "$work"
work=$(cd "$work" && pwd)
trap 'rm -f "$work"/in.* "$work"/out.* "$work"/report.* "$work"/times.* "$work"/errors' EXIT

for needed in "$tool" "$inputs" "$text_mode_copy"; do
  [ -x "$needed" ] || { echo "missing $needed: run make build" >&2; exit 1; }
done
command -v xmlwf >/dev/null || echo "xmlwf not found (Debian package expat; scripts/install-deps.sh installs it): NAACCR XML has no floor"

# --- the earlier commit, built beside this one -------------------------------
base_rev=${BENCH_BASE:-$(git describe --tags --abbrev=0 2>/dev/null || echo 6b9de00)}
base_tool=""
if [ "$base_rev" != none ]; then
  base_sha=$(git rev-parse --short "$base_rev^{commit}")
  base_src=$root/build-bench/src-$base_sha
  base_build=$root/build-bench/build-$base_sha
  if [ ! -x "$base_build/bin/icdconvert" ]; then
    echo "Building icdconvert at $base_rev ($base_sha) in $base_build ..."
    rm -rf "$base_src" && mkdir -p "$base_src"
    git archive "$base_sha" | tar -x -C "$base_src"
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    cmake -S "$base_src" -B "$base_build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DICD_BUILD_TESTS=OFF -DICD_BUILD_BENCH=OFF "${launcher[@]}" >"$work/base-build.log" 2>&1 &&
      cmake --build "$base_build" -j "$jobs" --target icdconvert >>"$work/base-build.log" 2>&1 ||
      { echo "the base did not build; see $work/base-build.log" >&2; exit 1; }
  fi
  base_tool=$base_build/bin/icdconvert
fi

# --- timing ------------------------------------------------------------------
# One run of a command (a function below): appends "wall cpu" to times.NAME.
# The disk is given the data of earlier runs first (sync, not timed), so no
# run pays for writing what another left in the cache.
timed() {
  local name=$1 out
  rm -f "$work"/out.* "$work"/report.*
  sync
  if ! out=$( { TIMEFORMAT='%3R %3U %3S'; time "$name" >/dev/null 2>"$work/errors"; } 2>&1 ); then
    echo "$name failed:" >&2
    cat "$work/errors" >&2
    return 1
  fi
  awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' <<<"$out" >>"$work/times.$name"
}

# True when the command runs to its end (used to leave out a base that lacks a format).
works() { rm -f "$work"/out.* "$work"/report.*; "$1" >/dev/null 2>&1; }

# rounds TITLE GOAL COMMAND... : the first command is this build; GOAL is the
# largest ratio to the second (the floor) that meets the goal, or "-".
rounds() {
  local title=$1 goal=$2
  shift 2
  local commands=("$@") count=$# r i
  rm -f "$work"/times.*
  for name in "${commands[@]}"; do timed "$name"; done  # warm-up, not counted
  rm -f "$work"/times.*
  for ((r = 0; r < runs; ++r)); do
    for ((i = 0; i < count; ++i)); do timed "${commands[$(((r + i) % count))]}"; done
  done
  echo
  echo "$title ($runs rounds; medians)"
  printf '  %-34s %8s %8s %12s %12s\n' "" "wall s" "cpu s" "wall ratio" "cpu ratio"
  for name in "${commands[@]}"; do
    paste "$work/times.${commands[0]}" "$work/times.$name" | awk -v name="$name" -v first="${commands[0]}" \
      -v label="$(label "$name")" -v goal="$goal" -v floor="${commands[1]}" '
      function median(a, n,   i, j, t) {
        for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
      }
      { ++n; wall[n] = $3; cpu[n] = $4; rw[n] = $3 > 0 ? $1 / $3 : 0; rc[n] = $4 > 0 ? $2 / $4 : 0 }
      END {
        line = sprintf("  %-34s %8.3f %8.3f", label, median(wall, n), median(cpu, n))
        if (name != first) {
          w = median(rw, n); c = median(rc, n)
          line = line sprintf(" %12.2f %12.2f", w, c)
          if (name ~ /^base_/ && (w > 1.05 || c > 1.05))
            line = line "  SLOWER than the base by more than 5 % (" (w > 1.05 ? (c > 1.05 ? "wall and cpu" : "wall") : "cpu") ")"
          else if (name ~ /^base_/) line = line "  (no slowdown over 5 %)"
          if (name == floor && goal != "-") line = line sprintf("  goal %s: %s", goal, w <= goal ? "met" : "NOT met")
        }
        print line
      }'
  done
}

label() {
  case $1 in
    this_*) echo "icdconvert (this build)" ;;
    base_*) echo "icdconvert ($base_rev)" ;;
    dd_fsync) echo "dd bs=256k conv=fsync" ;;
    dd) echo "dd bs=256k" ;;
    text_mode) echo "copy writing LF as CR LF" ;;
    xmlwf) echo "xmlwf -r" ;;
  esac
}

# --- the commands --------------------------------------------------------------
fixed_args=(--in-length "$fixed_length" --out-length "$fixed_length" --site-col 11 --hist-col 21 --beh-col 25
            --icdo3-hist-col 31 --icdo3-beh-col 35 --flags-col 41 --conversion-col 46)
this_fixed() { "$tool" convert --input "$work/in.fixed" --output "$work/out.fixed" --report "$work/report.fixed" "${fixed_args[@]}"; }
base_fixed() { "$base_tool" convert --input "$work/in.fixed" --output "$work/out.fixed" --report "$work/report.fixed" "${fixed_args[@]}"; }
this_csv() { "$tool" convert --input "$work/in.csv" --output "$work/out.csv" --report "$work/report.csv"; }
base_csv() { "$base_tool" convert --input "$work/in.csv" --output "$work/out.csv" --report "$work/report.csv"; }
this_xml() { "$tool" convert --input "$work/in.xml" --output "$work/out.xml" --report "$work/report.xml"; }
base_xml() { "$base_tool" convert --input "$work/in.xml" --output "$work/out.xml" --report "$work/report.xml"; }
dd() { command dd if="$input" of="$work/out.dd" bs=256k status=none; }
dd_fsync() { command dd if="$input" of="$work/out.dd" bs=256k conv=fsync status=none; }
text_mode() { "$text_mode_copy" "$input" "$work/out.text"; }
xmlwf() { command xmlwf -r "$input"; }

# Sets base to the base's command when it converts this format (else empty,
# with a note printed after the table).
base=() base_note=""
with_base() {
  base=() base_note=""
  [ -n "$base_tool" ] || return 0
  if works "$1"; then base=("$1"); else base_note="  ($base_rev does not convert this input: shown without it)"; fi
}

echo "icdconvert $(git describe --always --dirty) against its floors; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for format in $formats; do
  case $format in
    fixed)
      input=$work/in.fixed
      "$inputs" fixed "$input" "$fixed_records" "$fixed_length"
      with_base base_fixed
      rounds "Fixed-width: $fixed_records records of $fixed_length characters ($(($(stat -c %s "$input") / 1000000)) MB)" 1.2 \
        this_fixed dd text_mode "${base[@]}"
      ;;
    csv)
      input=$work/in.csv
      "$inputs" csv "$input" "$csv_mb"
      with_base base_csv
      rounds "Delimited text: $csv_mb MB, 20 columns" 1.5 this_csv dd_fsync dd "${base[@]}"
      ;;
    xml)
      input=$work/in.xml
      "$inputs" xml "$input" "$xml_tumors"
      floor=()
      command -v xmlwf >/dev/null && floor=(xmlwf)
      with_base base_xml
      rounds "NAACCR XML: $xml_tumors tumors ($(($(stat -c %s "$input") / 1000000)) MB)" - this_xml "${floor[@]}" \
        "${base[@]}"
      ;;
  esac
  [ -z "$base_note" ] || echo "$base_note"
  rm -f "$work"/in.*
done
echo
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
