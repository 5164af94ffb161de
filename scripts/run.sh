#!/usr/bin/env bash
# `make run`: the window when a display is there, else the bundled example headless.
set -euo pipefail
bin=$1
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
echo "No display: converting the bundled example through the command line." >&2
out=${TMPDIR:-/tmp}/icdconvert-example
mkdir -p "$out"
exec "$bin" convert --input examples/sample.txt --output "$out/sample.out" --report "$out/sample.rpt" \
  --in-length 60 --out-length 60 --site-col 11 --hist-col 21 --beh-col 25 \
  --icdo3-hist-col 31 --icdo3-beh-col 35 --flags-col 41 --conversion-col 46
