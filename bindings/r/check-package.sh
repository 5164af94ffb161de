#!/usr/bin/env bash
# Builds the R package icdconvert from the source tree, and with "check"
# runs `R CMD check --no-manual` on it, which must say "Status: OK"; prints
# its tests' "N passed, N failed".
#
# An R package cannot reach sources outside its folder, so the package is
# put together in WORK/stage/icdconvert: bindings/r/icdconvert as it stands,
# the library entry's sources and headers in src/core (the files CMake lists
# in FILES), src/Makevars, and for the examples and tests the shared
# fixtures (inst/extdata) and the command line's own output for them
# (tests/testthat/expected), which the package's answers must equal.
#
# Usage: check-package.sh build|check CLI SOURCE_ROOT WORK FILES
set -euo pipefail
mode=$1 cli=$(realpath "$2") root=$(realpath "$3") work=$(realpath -m "$4") files=$(realpath "$5")
here=$(cd "$(dirname "$0")" && pwd)
stage=$work/stage
package=$stage/icdconvert

rm -rf "$stage"
mkdir -p "$stage"
cp -R "$here/icdconvert" "$stage/"

# The library's sources and the headers beside them, and src/Makevars.
objects=() includes=()
while read -r kind path; do
  case $kind in
    source)
      mkdir -p "$package/src/core/$(dirname "$path")"
      cp "$root/$path" "$package/src/core/$path"
      objects+=("core/${path%.*}.o") ;;
    headers)
      mkdir -p "$package/src/core/$path"
      find "$root/$path" -maxdepth 1 -name '*.h' -exec cp {} "$package/src/core/$path/" \; ;;
    include)
      flag="-Icore${path:+/$path}"
      [[ " ${includes[*]} " == *" $flag "* ]] || includes+=("$flag") ;;
  esac
done < "$files"
sed -e "s|@OBJECTS@|${objects[*]}|" -e "s|@INCLUDES@|${includes[*]}|" "$here/Makevars.in" > "$package/src/Makevars"

# The examples' files, and what the command line makes of them.
extdata=$package/inst/extdata
expected=$package/tests/testthat/expected
mkdir -p "$extdata" "$expected"
cp "$root/examples/sample.txt" "$root/examples/sample.cvt" "$root/bindings/fixtures/"* "$extdata/"
(
  cd "$extdata"
  run() {  # NAME INPUT OPTIONS...: output, report, review list and printed report in expected/NAME-*
    local name=$1 input=$2
    shift 2
    "$cli" convert --input "$input" --output "$expected/$name-out" --report "$expected/$name-report.txt" \
      --review "$expected/$name-review.csv" "$@" > "$expected/$name-stdout.txt" 2> "$expected/$name-stderr.txt"
  }
  run fixed-width sample.txt --in-length 60 --out-length 60 --site-col 11 --hist-col 21 --beh-col 25 \
    --icdo3-hist-col 31 --icdo3-beh-col 35 --flags-col 41 --conversion-col 46
  run fixed-width-settings sample.txt --settings sample.cvt --only-if-blank
  run naaccr-xml registry.xml --flags-item myFlags
  run csv extract.csv --flags-field flags
  "$cli" convert --input cases.csv --output "$expected/cases-every.csv" --report "$work/cases-report.txt" \
    --flags-field flags > /dev/null 2>> "$work/cli.log"
  "$cli" convert --input cases.csv --output "$expected/cases-blank.csv" --report "$work/cases-report.txt" \
    --flags-field flags --only-if-blank > /dev/null 2>> "$work/cli.log"
  "$cli" convert --settings sample.cvt --site-col 12 --id-col 1 --id-length 10 --preview 5 \
    > "$expected/preview.csv" 2> "$expected/preview-warnings.txt"
)

cd "$work"
rm -f icdconvert_*.tar.gz
R CMD build --no-build-vignettes --no-manual "$package" > build.log 2>&1 || { cat build.log; exit 1; }
tarball=$(ls icdconvert_*.tar.gz)
echo "built $work/$tarball"
[ "$mode" = check ] || exit 0

# The check: the package installed from the tarball, its examples and tests
# run, its compiled code looked at. Offline: the clock is not asked for, and
# the package repository R looks in is an empty one of our own.
export _R_CHECK_FUTURE_FILE_TIMESTAMPS_=FALSE
mkdir -p "$work/repository/src/contrib"
: > "$work/repository/src/contrib/PACKAGES"
echo "options(repos = c(CRAN = \"file://$work/repository\"))" > "$work/Rprofile"
export R_PROFILE=$work/Rprofile R_PROFILE_USER=$work/Rprofile
export MAKEFLAGS="-j${JOBS:-2}"
# The compiler cache, when the machine has one, serves R's compiles too.
if command -v ccache >/dev/null 2>&1; then
  echo "CXX20 = ccache g++" > "$work/Makevars.user"
  export R_MAKEVARS_USER=$work/Makevars.user CCACHE_NOHASHDIR=true
fi
status=0
R CMD check --no-manual "$tarball" > check.log 2>&1 || status=$?
results=icdconvert.Rcheck/tests/testthat.Rout
[ -f "$results" ] || results=icdconvert.Rcheck/tests/testthat.Rout.fail
summary=$(grep -ao '\[ FAIL [0-9]* | WARN [0-9]* | SKIP [0-9]* | PASS [0-9]* \]' "$results" 2>/dev/null | tail -1 || true)
if [ $status -ne 0 ] || ! grep -q '^Status: OK$' check.log; then
  cat check.log
  for log in icdconvert.Rcheck/00install.out icdconvert.Rcheck/tests/testthat.Rout.fail; do
    [ -f "$log" ] && { echo "---- $log"; tail -60 "$log"; }
  done
  echo "R CMD check did not say Status: OK"
  exit 1
fi
grep -E '^\* checking (tests|examples|compiled code)|^Status' check.log
read -r failed passed < <(echo "$summary" | sed -E 's/.*FAIL ([0-9]+).*PASS ([0-9]+).*/\1 \2/')
echo "R testthat: ${passed:-0} passed, ${failed:-0} failed"
[ "${passed:-0}" -gt 0 ] && [ "${failed:-1}" -eq 0 ]
