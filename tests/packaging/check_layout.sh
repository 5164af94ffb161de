#!/usr/bin/env bash
# The installed tree holds exactly the program's files, under the usual folders
# of the prefix, and the program does not depend on the build tree.
# Usage: check_layout.sh STAGE_DIR
source "$(dirname "$0")/lib.sh"
stage=$1
app_id=$(staged_app_id "$stage")

expected="bin/icdconvert
libexec/icdconvert/icdconvert-window
share/applications/$app_id.desktop
share/doc/icdconvert/LICENSE
share/doc/icdconvert/README.md
share/icons/hicolor/scalable/apps/icdconvert.svg
share/icons/hicolor/scalable/mimetypes/application-x-icdconvert-settings.svg
share/man/man1/icdconvert.1.gz
share/metainfo/$app_id.metainfo.xml
share/mime/packages/icdconvert.xml"

actual=$(cd "$stage" && find . -type f ! -path './share/icdconvert/examples/*' | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$actual"))"

[ -f "$stage/share/icdconvert/examples/sample.txt" ] || fail "the example input is not installed"
for program in bin/icdconvert libexec/icdconvert/icdconvert-window; do
  [ -x "$stage/$program" ] || fail "$program is not executable"
  if readelf -d "$stage/$program" | grep -E 'R(UN)?PATH' ; then
    fail "the installed $program carries a library search path"
  fi
done
# The command line loads no window library; the window program does.
cli_needs=$(readelf -d "$stage/bin/icdconvert")
window_needs=$(readelf -d "$stage/libexec/icdconvert/icdconvert-window")
if grep -q 'NEEDED.*libQt6' <<<"$cli_needs"; then fail "bin/icdconvert loads Qt"; fi
grep -q 'NEEDED.*libQt6Widgets' <<<"$window_needs" || fail "the window program does not load Qt Widgets"
for f in share/icons/hicolor/scalable/apps/icdconvert.svg share/mime/packages/icdconvert.xml \
         "share/metainfo/$app_id.metainfo.xml"; do
  xmllint --noout "$stage/$f" || fail "$f is not well-formed XML"
done
