#!/usr/bin/env bash
# The installed desktop entry is valid, is named after the window, starts the
# installed program with the file it is given, shows the installed icon, and is
# what the desktop opens a .cvt settings file with.
# Usage: check_desktop.sh STAGE_DIR
source "$(dirname "$0")/lib.sh"
stage=$1
app_id=$(staged_app_id "$stage")
entry=$stage/share/applications/$app_id.desktop
[ -f "$entry" ] || fail "no desktop entry at $entry"

desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"

key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Name)" = "ICD-O-2 to ICD-O-3 File Conversion" ] || fail "Name is not the window's title: $(key Name)"
[ "$(key Exec)" = "icdconvert %f" ] || fail "Exec must start icdconvert with one file: $(key Exec)"
[ -x "$stage/bin/$(key TryExec)" ] || fail "TryExec names no installed program"
[[ ";$(key Categories)" =~ \;(Office|Utility)\; ]] || fail "not in the Office or Utility category"
icon=$(key Icon)
[ -f "$stage/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "icon $icon is not installed"

# Every type the entry claims is declared by the installed shared-mime-info file,
# and the desktop database maps the settings type to this entry.
mime_xml=$stage/share/mime/packages/icdconvert.xml
types=$(key MimeType)
[ -n "$types" ] || fail "the entry opens no file types"
for t in ${types//;/ }; do
  grep -q "<mime-type type=\"$t\"" "$mime_xml" || fail "MimeType $t is not declared in $mime_xml"
done
make_scratch
cp "$entry" "$SCRATCH/"
update-desktop-database "$SCRATCH"
grep -qx "application/x-icdconvert-settings=$app_id.desktop;" "$SCRATCH/mimeinfo.cache" \
  || fail "settings files do not open with $app_id.desktop: $(cat "$SCRATCH/mimeinfo.cache")"
