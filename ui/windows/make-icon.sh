#!/usr/bin/env bash
# Makes the program's Windows icon from its SVG: one image per size Windows
# asks for (16 to 48 pixels as bitmaps, 256 as PNG), drawn by rsvg-convert and
# packed by icotool. Usage: make-icon.sh ICON.svg OUTPUT.ico
set -euo pipefail
svg=$1
ico=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 20 24 32 40 48 64 256; do
  rsvg-convert --width "$size" --height "$size" --output "$work/$size.png" "$svg"
done
icotool --create --output "$ico" \
  "$work"/16.png "$work"/20.png "$work"/24.png "$work"/32.png "$work"/40.png "$work"/48.png "$work"/64.png \
  --raw="$work"/256.png
