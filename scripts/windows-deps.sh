#!/usr/bin/env bash
# Builds, for the Windows build in BUILD_DIR, the third-party libraries that
# Debian has no mingw build of: expat, from Debian's source package (the
# release's main suite, see install-deps.sh), compiled with the repository's
# mingw toolchain into BUILD_DIR/deps/prefix, a static library that
# find_package(EXPAT) finds there. Nothing of it is kept in the repository.
# Does nothing when the library is already there.
# Usage: windows-deps.sh BUILD_DIR
set -euo pipefail
build=$(realpath -m "$1")
repo=$(cd "$(dirname "$0")/.." && pwd)
deps=$build/deps
prefix=$deps/prefix
[ -f "$prefix/lib/libexpat.a" ] && exit 0

rm -rf "$deps/src" "$deps/expat-build"
mkdir -p "$deps/src"
(cd "$deps/src" && apt-get source -qq expat >/dev/null 2>&1) ||
  { echo "windows-deps: 'apt-get source expat' failed (is a deb-src line there? run scripts/install-deps.sh)" >&2; exit 1; }
source_dir=$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name 'expat-*' | head -n 1)
release=$(basename "$source_dir")
# Debian's tree keeps the library one level down when upstream does.
[ -f "$source_dir/CMakeLists.txt" ] || source_dir=$source_dir/expat

cmake -S "$source_dir" -B "$deps/expat-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
  -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF >/dev/null
# Debian's own build (autotools) defines XML_DTD as 1, and its patches test
# `XML_DTD == 1`; CMake's configuration header defines it empty.
sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' "$deps/expat-build/expat_config.h"
cmake --build "$deps/expat-build" >/dev/null
cmake --install "$deps/expat-build" >/dev/null
echo "windows-deps: $release built into $prefix"
