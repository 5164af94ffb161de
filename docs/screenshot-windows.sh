#!/usr/bin/env bash
# Redraws docs/window-windows.png: the window program of the Windows build
# (make windows) under wine, on an X display of its own (Xvfb), in a wine
# desktop so that wine draws the title bar as Windows does, with the bundled
# example settings loaded.
#   docs/screenshot-windows.sh [BUILD]        (default: build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
program=$PWD/$build/bin/icdconvert-window.exe
test -f "$program" || { echo "build the Windows programs first (make windows)" >&2; exit 1; }
for tool in Xvfb xwininfo import convert wine; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
export WINEPREFIX=$PWD/$build/wineprefix-screenshot WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml,winedbg.exe='
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
[ -f "$WINEPREFIX/system.reg" ] || { wine wineboot --init >/dev/null 2>&1; wineserver --wait; }

(cd examples && exec wine explorer /desktop=icdconvert,640x640 "$program" sample.cvt) >/dev/null 2>&1 &
title="ICD-O-2 to ICD-O-3 File Conversion"
line=""
for _ in $(seq 120); do
  line=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" || true)
  [ -n "$line" ] && break
  sleep 0.5
done
[ -n "$line" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 2  # let it finish drawing and take its place
line=$(xwininfo -root -tree | grep -F "\"$title\"")
desktop=$(xwininfo -root -tree | grep -F 'Wine desktop' | awk '{print $1}' | head -1)
geometry=$(echo "$line" | grep -oE '[0-9]+x[0-9]+\+[0-9]+\+[0-9]+' | head -1)
[ -n "$desktop" ] && [ -n "$geometry" ] || { echo "could not find the window's place" >&2; exit 1; }
import -window "$desktop" "$work/desktop.png"
convert "$work/desktop.png" -crop "$geometry" +repage docs/window-windows.png
echo "wrote docs/window-windows.png"
