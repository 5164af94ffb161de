#!/usr/bin/env bash
# The installed shared-mime-info file compiles into a MIME database in which
# *.cvt files, and files that start like a saved settings file, are conversion
# settings, shown with the installed type icon.
# Usage: check_mime.sh STAGE_DIR
source "$(dirname "$0")/lib.sh"
stage=$1
type=application/x-icdconvert-settings
make_scratch
mkdir -p "$SCRATCH/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$stage/share/mime/packages/icdconvert.xml" \
   "$SCRATCH/mime/packages/"
errors=$(XDG_DATA_HOME=$SCRATCH update-mime-database "$SCRATCH/mime" 2>&1) || fail "update-mime-database failed: $errors"
[ -z "$errors" ] || fail "update-mime-database complains: $errors"

grep -q "^[0-9]*:$type:\*\.cvt$" "$SCRATCH/mime/globs2" || fail "*.cvt does not map to $type"
[ "$(grep -c ':\*\.cvt$' "$SCRATCH/mime/globs2")" -eq 1 ] || fail "*.cvt maps to more than one type"
grep -qx "$type text/plain" "$SCRATCH/mime/subclasses" || fail "$type is not a kind of text/plain"
grep -aq "\[Conversion Information\]" "$SCRATCH/mime/magic" || fail "no content rule for saved settings files"
[ -f "$SCRATCH/mime/${type}.xml" ] || fail "$type has no entry in the database"
[ -f "$stage/share/icons/hicolor/scalable/mimetypes/${type/\//-}.svg" ] || fail "no icon for $type"
