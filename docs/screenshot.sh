#!/usr/bin/env bash
# Redraws docs/window.png: the conversion window on Qt's offscreen platform
# (no display needed), filled in as for the bundled example;
# docs/review-window.png: the review list of the example's run; and
# docs/preview-window.png: the preview of the example with its site column one off.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
test -f "$build/CMakeCache.txt" || cmake -S . -B "$build" -G Ninja
cmake --build "$build" -j 2 --target window_screenshot
QT_QPA_PLATFORM=offscreen "$build/bin/window_screenshot" docs/window.png docs/review-window.png \
  docs/preview-window.png
echo "wrote docs/window.png, docs/review-window.png and docs/preview-window.png"
