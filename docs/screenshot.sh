#!/usr/bin/env bash
# Redraws the window's pictures in docs/: each window with its frame and title
# bar, as a window manager (openbox) draws them on an X display of its own
# (Xvfb) of 1366 x 768 pixels, at 96 dpi and at 125 % (Xft.dpi 120, files
# ending in -125.png): the conversion window in each record format
# (window.png, window-naaccr-xml.png, window-csv.png), the review table of a
# list of a million records (review-window.png), the preview of the example
# with its site column one off (preview-window.png) and the progress window of
# a run whose input stalls (progress-window.png).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
for tool in Xvfb openbox xrdb; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)" >&2; exit 1; }
done
test -f "$build/CMakeCache.txt" || cmake -S . -B "$build" -G Ninja
cmake --build "$build" -j 2 --target window_screenshot

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
manager=""
cleanup() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
manager=$!
sleep 1

for dpi in 96 120; do
  suffix=$([ "$dpi" = 120 ] && echo -125 || true)
  echo "Xft.dpi: $dpi" | xrdb -merge
  "$build/bin/window_screenshot" docs $suffix
done
echo "wrote the window's pictures in docs/"
