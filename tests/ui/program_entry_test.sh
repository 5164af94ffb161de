#!/usr/bin/env bash
# The program entry of the build tree: `icdconvert` with no arguments, or with a
# settings file, starts the window program beside it (the window stays open
# until the timeout ends it); without a window program beside it, it says so on
# standard error and exits 1. The command line never needs the window program.
# Usage: program_entry_test.sh ICDCONVERT SAMPLE_CVT
set -euo pipefail
program=$1 settings=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/icdconvert-entry.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

for args in "" "$settings"; do
  status=0
  QT_QPA_PLATFORM=offscreen timeout 5 "$program" ${args:+"$args"} >/dev/null 2>&1 || status=$?
  [ $status -eq 124 ] || fail "the window ${args:+with $args }did not stay open (exit $status)"
done

# `--` ends the options: a settings file named after it opens as any other.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$program" -- "$settings" >/dev/null 2>&1 || status=$?
[ $status -eq 124 ] || fail "the window with -- $settings did not stay open (exit $status)"

# An unknown option, or a second settings file, is bad usage for both programs:
# one line on standard error, exit status 2, and no window (a window would stay
# open until the timeout).
window=$(dirname "$program")/icdconvert-window
for args in "$program --frobnicate" "$window --frobnicate" "$program -x $settings" "$window $settings $settings"; do
  status=0
  QT_QPA_PLATFORM=offscreen timeout 5 $args >/dev/null 2>"$scratch/err" || status=$?
  [ $status -eq 2 ] || fail "'$args' exits $status, not 2"
  [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "not one line for '$args': $(cat "$scratch/err")"
  grep -q "^icdconvert: .*; the window takes only the name of a settings file to open" "$scratch/err" ||
    fail "no reason given for '$args': $(cat "$scratch/err")"
done

# Alone in a folder: no window program to start, and none is taken from PATH.
cp "$program" "$scratch/icdconvert"
mkdir "$scratch/path" && ln -s "$(dirname "$program")/icdconvert-window" "$scratch/path/icdconvert-window"
status=0
PATH="$scratch/path:$PATH" "$scratch/icdconvert" 2>"$scratch/err" || status=$?
[ $status -eq 1 ] || fail "without a window program the exit status is $status, not 1"
grep -q "cannot start the window program icdconvert-window" "$scratch/err" || fail "no reason given: $(cat "$scratch/err")"
"$scratch/icdconvert" --version >/dev/null || fail "--version needs the window program"

# No display: one line that says so and points to the command line, exit 1,
# for an unset display and for one that cannot be reached; a platform that
# needs no display (offscreen, above) is not asked for one.
for display in "" ":987"; do
  status=0
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" timeout 10 "$program" 2>"$scratch/err" >/dev/null || status=$?
  [ $status -eq 1 ] || fail "without a display (DISPLAY='$display') the exit status is $status, not 1"
  [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "not one line without a display: $(cat "$scratch/err")"
  grep -q "no display found" "$scratch/err" || fail "the reason is missing: $(cat "$scratch/err")"
  grep -q "icdconvert convert \.\.\.\` works without one" "$scratch/err" || fail "no pointer to the command line: $(cat "$scratch/err")"
done
