#!/usr/bin/env bash
# Redraws the window's pictures in docs/ on Qt's offscreen platform (no
# display needed), on a screen of 1366 x 768 pixels at 96 dpi and at 125 %
# (files ending in -125.png): the conversion window in each record format
# (window.png, window-naaccr-xml.png, window-csv.png), the review table of a
# list of a million records (review-window.png), the preview of the example
# with its site column one off (preview-window.png) and the progress window of
# a run whose input stalls (progress-window.png).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
test -f "$build/CMakeCache.txt" || cmake -S . -B "$build" -G Ninja
cmake --build "$build" -j 2 --target window_screenshot
screen=$(mktemp)
trap 'rm -f "$screen"' EXIT
echo '{"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96,
  "logicalBaseDpi": 96, "dpr": 1}]}' >"$screen"
export QT_QPA_PLATFORM="offscreen:configfile=$screen"
"$build/bin/window_screenshot" docs
QT_SCALE_FACTOR=1.25 "$build/bin/window_screenshot" docs -125
echo "wrote the window's pictures in docs/"
