#!/usr/bin/env bash
# Makes the Windows installer and the portable zip of a Windows build:
#   BUILD_DIR/icdconvert-VERSION-setup.exe and BUILD_DIR/icdconvert-VERSION-windows-x64.zip
# Both hold the tree `cmake --install` lays out (programs, examples with the
# NAACCR presets, README and licence) and carry the project's version.
# Usage: make-packages.sh BUILD_DIR VERSION ICON [WINDOW]
#   ICON: the program's icon, which the installer shows; WINDOW: the window program is built
set -euo pipefail
build=$(realpath "$1")
version=$2
icon=$(realpath "$3")
window=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
stage=$build/package-stage/icdconvert-$version
lists=$build/package-stage/files

rm -rf "$build/package-stage"
cmake --install "$build" --prefix "$stage" >/dev/null
x86_64-w64-mingw32-strip "$stage"/*.exe

# NSIS lines for every staged file: installed folder by folder, removed file
# by file and then the folders deepest first, so the uninstaller removes
# exactly what was installed and never a file of the user's.
winpath() { printf '%s' "$1" | tr '/' '\\'; }
{
  (cd "$stage" && find . -type d | sort) | while read -r dir; do
    rel=${dir#.}; rel=${rel#/}
    echo "SetOutPath \"\$INSTDIR${rel:+\\$(winpath "$rel")}\""
    (cd "$stage/$dir" && find . -maxdepth 1 -type f | sort) | while read -r file; do
      echo "File \"$stage/${rel:+$rel/}${file#./}\""
    done
  done
  echo 'SetOutPath "$INSTDIR"'
} >"$lists.install.nsh"
{
  (cd "$stage" && find . -type f | sort) | while read -r file; do
    echo "Delete \"\$INSTDIR\\$(winpath "${file#./}")\""
  done
  (cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
    echo "RMDir \"\$INSTDIR\\$(winpath "${dir#./}")\""
  done
} >"$lists.uninstall.nsh"

# Programs and Features shows the installed size (in KiB).
size_kb=$(du -sk "$stage" | cut -f1)
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DFILES="$lists" -DICON="$icon" -DSIZE_KB="$size_kb" \
  -DOUTFILE="$build/icdconvert-$version-setup.exe" ${window:+-DWINDOW} "$here/icdconvert.nsi" >/dev/null
(cd "$build/package-stage" && rm -f "$build/icdconvert-$version-windows-x64.zip" &&
  zip -qr -X "$build/icdconvert-$version-windows-x64.zip" "icdconvert-$version")
echo "windows packages: $build/icdconvert-$version-setup.exe, $build/icdconvert-$version-windows-x64.zip"
