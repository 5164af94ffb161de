#!/usr/bin/env bash
# After `make test`: the bindings' own counts, from the output CTest kept of
# their tests (BUILD/Testing/Temporary/LastTest.log), each as a plain
# "N passed, N failed" line: the Python module's pytest suites (the Dask one
# among them) and the R package's tests under R CMD check (which said
# "Status: OK", or its test failed).
set -euo pipefail
log=${1:-build}/Testing/Temporary/LastTest.log
[ -f "$log" ] || { echo "bindings: no test log at $log"; exit 0; }
# pytest's closing lines: "66 passed, 2 deselected in 5.42s", "1 failed, 65 passed in ...".
read -r passed failed < <(grep -aE '^(=+ )?[0-9]+ (passed|failed).* in [0-9.]+s' "$log" |
  awk '{ for (i = 1; i < NF; i++) { if ($(i + 1) ~ /^passed/) p += $i; if ($(i + 1) ~ /^failed/) f += $i } }
       END { print p + 0, f + 0 }')
echo "python: $passed passed, $failed failed"
grep -a '^Status: ' "$log" | sed 's/^/R CMD check: /' | tail -1 || true
grep -a '^R testthat: ' "$log" | sed 's/^R testthat/r/' | tail -1 || true
