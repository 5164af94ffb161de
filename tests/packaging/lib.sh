# Shared helpers of the packaging checks: failing with a reason and a scratch
# folder that is removed when the check ends.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Creates a scratch folder in $SCRATCH, removed on exit.
make_scratch() {
  SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/icdconvert-pkg.XXXXXX")
  trap 'rm -rf "$SCRATCH"' EXIT
}

# The one file matching a glob, or a failure naming what is missing.
only_file() {
  local matches=( $1 )
  [ ${#matches[@]} -eq 1 ] && [ -e "${matches[0]}" ] || fail "expected exactly one file matching $1"
  echo "${matches[0]}"
}

# The application id of an installed tree: the name of its one desktop entry.
staged_app_id() {
  local entry
  entry=$(only_file "$1/share/applications/*.desktop")
  basename "$entry" .desktop
}
