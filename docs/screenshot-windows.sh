#!/usr/bin/env bash
# Redraws the pictures of the Windows build (make windows) in docs/: its
# programs under wine, each in a wine desktop of 1366 x 768 on an X display of
# its own (Xvfb), so that wine draws the title bars as Windows does; at 96 dpi
# and at 125 % (120 dpi, files ending in -125.png):
#   window-windows.png, window-windows-naaccr-xml.png, window-windows-csv.png
#                                  the window for each record format
#   review-window-windows.png      the review table of a list of a million records
#   preview-window-windows.png     the preview of the example with its site column one off
#   progress-window-windows.png    the progress window of a run whose input stalls
#   docs/screenshot-windows.sh [BUILD]        (default: build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
bin=$PWD/$build/bin
for program in icdconvert-window.exe window_states.exe; do
  test -f "$bin/$program" || { echo "build the Windows programs first (make windows)" >&2; exit 1; }
done
for tool in Xvfb xwininfo import wine; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
export WINEPREFIX=$PWD/$build/wineprefix-screenshot WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml,winedbg.exe='
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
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

# The example's settings for the two other record formats (the fixed-width
# columns stay, for a return to fixed width).
for format in naaccr-xml:registry.xml.gz:registry-icdo3.xml.gz csv:extract.csv:converted.csv; do
  IFS=: read -r name input output <<<"$format"
  sed -e "s/^Input File Name = .*\r/Input File Name = $input\r/" -e "s/^Output File Name = .*\r/Output File Name = $output\r/" \
    examples/sample.cvt >"$work/$name.cvt"
  printf 'Record Format = %s\r\n' "$name" >>"$work/$name.cvt"
done

# shoot PICTURE TITLE PROGRAM [ARGUMENT]: starts the program in a wine desktop,
# waits for its window of that title, and cuts it out of the desktop.
shoot() {
  local picture=$1 title=$2
  shift 2
  (cd examples && exec wine explorer /desktop=icdconvert,1366x768 "$@") >/dev/null 2>&1 &
  local line="" id
  for _ in $(seq 240); do  # a window of that title that is on the screen
    for id in $(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | awk '{print $1}'); do
      xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && line=$(xwininfo -root -tree | grep -F "$id ") && break
    done
    [ -n "$line" ] && break
    sleep 0.5
  done
  if [ -z "$line" ]; then
    echo "the window \"$title\" did not appear; the windows there:" >&2
    xwininfo -root -tree | grep -oE '"[^"]+"' | sort -u >&2
    exit 1
  fi
  sleep 3  # let it finish drawing and take its place
  # "WxH+x+y +X+Y": the size, the place in the parent, the place on the screen.
  line=$(xwininfo -root -tree | grep -F "$id " | head -1)
  local size place
  size=$(echo "$line" | grep -oE '[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+' | head -1 | cut -d+ -f1)
  place=$(echo "$line" | grep -oE '\+-?[0-9]+\+-?[0-9]+$' || true)
  [ -n "$size" ] && [ -n "$place" ] || { echo "could not find the window's place" >&2; exit 1; }
  import -window root -crop "$size$place" +repage "docs/$picture"
  echo "wrote docs/$picture"
  wineserver -k 2>/dev/null || true
  wineserver --wait 2>/dev/null || true
}

for dpi in ${DPIS:-96 120}; do
  suffix=$([ "$dpi" = 120 ] && echo -125 || true)
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver --wait
  main="ICD-O-2 to ICD-O-3 File Conversion"
  [ -n "${ONLY:-}" ] && { shoot "$ONLY$suffix.png" "${ONLY_TITLE:-Convert}" "$bin/window_states.exe" "${ONLY_STATE:-progress}"; continue; }
  shoot "window-windows$suffix.png" "$main" "$bin/icdconvert-window.exe" sample.cvt
  shoot "window-windows-naaccr-xml$suffix.png" "$main" "$bin/icdconvert-window.exe" "$(winepath -w "$work/naaccr-xml.cvt")"
  shoot "window-windows-csv$suffix.png" "$main" "$bin/icdconvert-window.exe" "$(winepath -w "$work/csv.cvt")"
  shoot "review-window-windows$suffix.png" "Records for Review" "$bin/window_states.exe" review
  shoot "preview-window-windows$suffix.png" "Preview" "$bin/window_states.exe" preview
  shoot "progress-window-windows$suffix.png" "Convert" "$bin/window_states.exe" progress
done
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
