#!/usr/bin/env bash
# Converts one generated record per NAACCR layout with its ready-made settings file and checks
# that exactly the ICD-O-3 histology, ICD-O-3 behavior and the flags changed, at the columns the
# layout defines, and that the review list names the flagged record by its Patient ID Number
# (item 20, columns 42-49) and Tumor Record Number (item 60, columns 40-41). The expected
# columns are written out here, independently of the .cvt files, so a wrong column in a preset
# fails this test. A modern record (ICD-O-2 items blank, ICD-O-3 filled) comes out exactly as it
# went in, since every preset recodes only records whose ICD-O-3 histology is blank; without that
# setting the preview warns that a run would replace its ICD-O-3 code.
# Usage: naaccr_presets_test.sh ICDCONVERT PRESET_DIR
set -euo pipefail
bin=$1
presets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# preset file | record length | site | histology | behavior | ICD-O-3 hist | ICD-O-3 beh | flags |
# a record version of the layout (item 50, columns 17-19)
layouts=(
  "naaccr-v12-16-incidence 3339 540 545 549 550 554 2340 160"
  "naaccr-v12-16-abstract 22824 540 545 549 550 554 2340 160"
  "naaccr-v18-incidence 4048 554 559 563 564 568 3049 180"
  "naaccr-v18-abstract 24194 554 559 563 564 568 3049 180"
)

# A record of the given length filled with a repeating letter pattern (so any shift shows),
# with text placed at 1-based columns: record LEN COL TEXT [COL TEXT ...]
record() {
  local len=$1; shift
  local pattern=abcdefghijklmnopqrstuvwxyz r=""
  while [ ${#r} -lt "$len" ]; do r+=$pattern; done
  r=${r:0:len}
  while [ $# -gt 0 ]; do
    local col=$1 text=$2; shift 2
    r="${r:0:col-1}${text}${r:col-1+${#text}}"
  done
  printf '%s' "$r"
}

failures=0
for layout in "${layouts[@]}"; do
  read -r name len site hist beh h3 b3 flags version <<<"$layout"
  # Record 1: C500 8120/0 becomes 8120/1 with hand review 1; record 2: C619 8140/3 is kept, no flags.
  in1=$(record "$len" 17 "$version" 40 01 42 P0000001 "$site" C500 "$hist" 8120 "$beh" 0)
  in2=$(record "$len" 17 "$version" 40 02 42 P0000002 "$site" C619 "$hist" 8140 "$beh" 3)
  out1=$(record "$len" 17 "$version" 40 01 42 P0000001 "$site" C500 "$hist" 8120 "$beh" 0 "$h3" 8120 "$b3" 1 "$flags" 1000)
  out2=$(record "$len" 17 "$version" 40 02 42 P0000002 "$site" C619 "$hist" 8140 "$beh" 3 "$h3" 8140 "$b3" 3 "$flags" 0000)
  # Record 3: a modern record, kept byte for byte.
  in3=$(record "$len" 17 "$version" 40 01 42 P0000003 "$site" C509 "$hist" "     " "$h3" 85003 "$flags" "    ")
  printf '%s\r\n%s\r\n%s\r\n' "$in1" "$in2" "$in3" > "$work/$name.in"
  printf '%s\r\n%s\r\n%s\r\n' "$out1" "$out2" "$in3" > "$work/$name.expected"

  if ! "$bin" convert --settings "$presets/$name.cvt" --input "$work/$name.in" \
        --output "$work/$name.out" --report "$work/$name.rpt" --review "$work/$name.csv" > "$work/$name.stdout"; then
    echo "FAIL $name: the conversion failed"; failures=$((failures + 1)); continue
  fi
  if ! cmp -s "$work/$name.out" "$work/$name.expected"; then
    echo "FAIL $name: output differs from the expected records"
    cmp "$work/$name.out" "$work/$name.expected" || true
    failures=$((failures + 1)); continue
  fi
  if ! grep -q '^Records written to converted file: *3' "$work/$name.stdout"; then
    echo "FAIL $name: the report does not show three records written"; failures=$((failures + 1)); continue
  fi
  # The preset without its only-if-blank line: the preview warns before any run.
  grep -v '^Only If Blank' "$presets/$name.cvt" > "$work/$name-all.cvt"
  "$bin" convert --settings "$work/$name-all.cvt" --input "$work/$name.in" --preview 3 >/dev/null 2>"$work/$name.warn" || true
  if ! grep -q 'warning: 1 of the first 3 records have blank ICD-O-2 histology and behavior codes and an ICD-O-3 histology that a run would replace with 9999: --only-if-blank keeps such records as they are' "$work/$name.warn"; then
    echo "FAIL $name: no warning about the ICD-O-3 code a run would replace"
    cat "$work/$name.warn"; failures=$((failures + 1)); continue
  fi
  "$bin" convert --settings "$presets/$name.cvt" --input "$work/$name.in" --preview 3 >/dev/null 2>"$work/$name.warn"
  if [ -s "$work/$name.warn" ]; then
    echo "FAIL $name: the preset's preview warns"; cat "$work/$name.warn"; failures=$((failures + 1)); continue
  fi
  if [ "$(sed -n '2,$p' "$work/$name.csv")" != $'1,P0000001,01,C500,8120,0,8120,1,1,0,0,0,hand review 1: confirm the proposed ICD-O-3 code\r' ]; then
    echo "FAIL $name: the review list does not name the flagged record by patient and tumor"
    cat "$work/$name.csv"; failures=$((failures + 1)); continue
  fi
  echo "ok   $name"
done
exit $((failures > 0))
