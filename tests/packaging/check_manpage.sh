#!/usr/bin/env bash
# The installed manual page renders without warnings, is indexed under its name,
# carries the program's version, and has an entry under OPTIONS for every option the
# program lists in its --help.
# Usage: check_manpage.sh STAGE_DIR VERSION
source "$(dirname "$0")/lib.sh"
stage=$1 version=$2
page=$stage/share/man/man1/icdconvert.1.gz
[ -f "$page" ] || fail "no manual page at $page"
make_scratch
zcat "$page" > "$SCRATCH/icdconvert.1"

warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z "$SCRATCH/icdconvert.1" 2>&1) || fail "groff failed"
[ -z "$warnings" ] || fail "groff warns: $warnings"
lexgrog "$SCRATCH/icdconvert.1" | grep -q '"icdconvert - ' || fail "the NAME section is not indexable"
grep -q "^\.TH ICDCONVERT 1 .*\"icdconvert $version\"" "$SCRATCH/icdconvert.1" \
  || fail "the page does not carry version $version"

text=$(MANWIDTH=200 man -l "$SCRATCH/icdconvert.1" 2>/dev/null)
for section in SYNOPSIS DESCRIPTION "THE WINDOW" OPTIONS "EXIT STATUS" EXAMPLES; do
  grep -q "^$section" <<<"$text" || fail "no $section section"
done
help=$("$stage/bin/icdconvert" --help) || fail "icdconvert --help failed"
options=$(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u)
[ -n "$options" ] || fail "icdconvert --help lists no options"
# Each option has its own entry in OPTIONS: a line that starts with it.
entries=$(sed -n '/^OPTIONS/,/^[A-Z]/p' <<<"$text")
for option in $options; do
  grep -qE -- "^ +$option( |$)" <<<"$entries" || fail "OPTIONS has no entry for $option"
done
