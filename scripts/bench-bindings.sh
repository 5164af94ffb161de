#!/usr/bin/env bash
# The bindings' speed (part of `make bench-detail`): 1,000,000 rows of codes
# (ROWS=...) converted by the engine called directly (RecordConverter in a
# C++ loop), by the Python module from pandas string columns, NumPy arrays and
# plain lists, and by the R package from character vectors; each in rows per
# second and as a multiple of the engine's time a row. Needs a build
# configured with -DICD_PYTHON=ON -DICD_R=ON (as `make test` configures it).
set -euo pipefail
build=${1:-build}
rows=${ROWS:-1000000}
cd "$(dirname "$0")/.."
work=$(mktemp -d "${TMPDIR:-/tmp}/icdconvert-bench-bindings.XXXXXX")
trap 'rm -rf "$work"' EXIT
python=/usr/bin/python3
"$python" bench/bindings/make_rows.py "$rows" "$work/rows.csv"
engine=$("$build/bin/bindings_engine_bench" "$work/rows.csv")
echo "$engine"
ns=$(echo "$engine" | sed -E 's/.* ([0-9.]+) ns\/row.*/\1/')
checksum=$(echo "$engine" | sed -E 's/.*checksum ([0-9]+).*/\1/')
PYTHONPATH="$build/python" "$python" bench/bindings/bench.py "$work/rows.csv" "$ns" "$checksum"
cmake --build "$build" --target r_package > "$work/r-package.log"
mkdir -p "$work/R"
if command -v ccache >/dev/null 2>&1; then  # the compiler cache serves R's compiles too
  echo "CXX20 = ccache g++" > "$work/Makevars.user"
  export R_MAKEVARS_USER=$work/Makevars.user CCACHE_NOHASHDIR=true
fi
MAKEFLAGS="-j$(nproc)" R CMD INSTALL --no-test-load -l "$work/R" "$build"/bindings/r/icdconvert_*.tar.gz \
  > "$work/r-install.log" 2>&1 ||
  { cat "$work/r-install.log"; exit 1; }
R_LIBS="$work/R" Rscript bench/bindings/bench.R "$work/rows.csv" "$ns" "$checksum"
