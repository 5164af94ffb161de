#!/usr/bin/env bash
# The installed AppStream metadata validates, points at the installed desktop
# entry and program, and its newest release is the version the build carries.
# Usage: check_metainfo.sh STAGE_DIR VERSION
source "$(dirname "$0")/lib.sh"
stage=$1 version=$2
app_id=$(staged_app_id "$stage")
meta=$stage/share/metainfo/$app_id.metainfo.xml
[ -f "$meta" ] || fail "no metainfo at $meta"

appstreamcli validate --no-net --pedantic "$meta" || fail "appstreamcli rejects $meta"

xpath() { xmllint --xpath "$1" "$meta"; }
[ "$(xpath 'string(/component/id)')" = "$app_id" ] || fail "component id is not $app_id"
launchable=$(xpath 'string(/component/launchable[@type="desktop-id"])')
[ -f "$stage/share/applications/$launchable" ] || fail "launchable $launchable is not installed"
binary=$(xpath 'string(/component/provides/binary)')
[ -x "$stage/bin/$binary" ] || fail "provided binary $binary is not installed"
mediatype=$(xpath 'string(/component/provides/mediatype)')
grep -q "<mime-type type=\"$mediatype\"" "$stage/share/mime/packages/icdconvert.xml" \
  || fail "media type $mediatype is not declared"
newest=$(xpath 'string(/component/releases/release[1]/@version)')
[ "$newest" = "$version" ] || fail "newest release in the metainfo is $newest, the program is $version: add a <release>"
