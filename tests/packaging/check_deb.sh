#!/usr/bin/env bash
# Builds the Debian package with CPack, checks its control fields and its
# copyright and changelog files, installs it into a fresh dpkg root and runs the
# installed program from there: --version, --help, a conversion of the installed
# example, which must give the same bytes as the program of the build tree, and
# the window (the installed window program, which icdconvert starts). Removing
# the package leaves nothing.
# Usage: check_deb.sh BUILD_DIR BUILT_PROGRAM BUILT_WINDOW_PROGRAM VERSION
source "$(dirname "$0")/lib.sh"
build=$1 built_program=$2 built_window=$3 version=$4
make_scratch

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$SCRATCH/out" >"$SCRATCH/cpack.log" 2>&1 \
  || fail "cpack failed: $(cat "$SCRATCH/cpack.log")"
deb=$(only_file "$SCRATCH/out/icdconvert_${version}_*.deb")

# Control fields. The library dependencies must be dpkg-shlibdeps' work: every
# library the binaries load is named through the package that ships it, with a
# minimum version, and a program that opens a Qt window also needs Qt's platform
# plugins, which no linker sees.
field() { dpkg-deb --field "$deb" "$1"; }
# The package that ships a library file, under any of the names a merged /usr gives it.
package_of() {
  local real candidate
  real=$(readlink -f "$1")
  for candidate in "$1" "$real" "${1#/usr}" "/usr$1" "${real#/usr}" "/usr$real"; do
    dpkg -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1 | grep . && return 0
  done
  return 1
}
[ "$(field Package)" = icdconvert ] || fail "package name is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version is $(field Version)"
depends=$(field Depends)
names=$(sed -E 's/\([^)]*\)//g; s/[,|]/\n/g; s/ //g' <<<"$depends")
needed=""
for binary in "$built_program" "$built_window"; do
  needs=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  [ -n "$needs" ] || fail "$binary loads no libraries?"
  for lib in $needs; do
    # "libz.so.1 => /lib/.../libz.so.1 (0x...)", or the loader itself: "/lib64/ld-linux-x86-64.so.2 (0x...)"
    path=$(ldd "$binary" | awk -v l="$lib" '$1 == l { print $3; exit } { n = split($1, part, "/") } n > 1 && part[n] == l { print $1; exit }')
    [ -n "$path" ] || fail "ldd does not find $lib for $binary"
    owner=$(package_of "$path") || fail "no package ships $lib ($path)"
    grep -qE "(^|, )${owner//+/\\+} \(>= [^)]+\)" <<<"$depends" \
      || fail "Depends does not name $owner (for $lib) with a version: $depends"
  done
  needed+="$needs"$'\n'
done
if grep -qE '^libQt6(Gui|Widgets)' <<<"$needed"; then
  grep -qxF qt6-qpa-plugins <<<"$names" || fail "a Qt window needs qt6-qpa-plugins: $depends"
fi
for pkg in $names; do
  dpkg-query -W "$pkg" >/dev/null 2>&1 || fail "Depends names $pkg, which is not a known installed package"
done

# A fresh dpkg root: its own database, nothing else installed, so the package's
# dependencies are satisfied by the host's libraries the program loads.
root=$SCRATCH/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/usr/bin"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root() { dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless --log=/dev/null "$@"; }
dpkg_root -i "$deb" >"$SCRATCH/dpkg.log" 2>&1 || fail "dpkg could not install the package: $(cat "$SCRATCH/dpkg.log")"
dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' icdconvert | grep -q "install ok installed" \
  || fail "the package is not recorded as installed"

program=$root/usr/bin/icdconvert
[ -x "$program" ] || fail "no program at /usr/bin/icdconvert"
[ -x "$root/usr/libexec/icdconvert/icdconvert-window" ] || fail "no window program in /usr/libexec/icdconvert"
[ -f "$root/usr/share/man/man1/icdconvert.1.gz" ] || fail "no manual page in the package"
doc=$root/usr/share/doc/icdconvert
cmp -s "$doc/copyright" "$doc/LICENSE" || fail "the package's copyright file is not the licence"
zcat "$doc/changelog.gz" >"$SCRATCH/changelog" || fail "no changelog.gz in the package"
[ "$(dpkg-parsechangelog -l "$SCRATCH/changelog" -S Version)" = "$version" ] \
  || fail "the package's changelog does not start at $version: $(head -3 "$SCRATCH/changelog")"

out=$("$program" --version) || fail "--version failed"
[ "$out" = "icdconvert $version" ] || fail "--version printed '$out'"
out=$("$program" --help) || fail "--help failed"
grep -q "icdconvert convert" <<<"$out" || fail "--help does not show the command line: $out"

example=$root/usr/share/icdconvert/examples/sample.txt
[ -f "$example" ] || fail "the example is not installed"
convert() { # PROGRAM RESULT_DIR
  mkdir -p "$2"
  "$1" convert --input "$example" --output "$2/sample.out" --report "$2/sample.rpt" \
    --in-length 60 --out-length 60 --site-col 11 --hist-col 21 --beh-col 25 \
    --icdo3-hist-col 31 --icdo3-beh-col 35 --flags-col 41 --conversion-col 46 >"$2/stdout"
}
convert "$program" "$SCRATCH/installed" || fail "the installed program could not convert the example"
convert "$built_program" "$SCRATCH/built" || fail "the built program could not convert the example"
grep -q "Records read from input file: *[1-9]" "$SCRATCH/installed/sample.rpt" \
  || fail "the report counts no records: $(cat "$SCRATCH/installed/sample.rpt")"
diff -r "$SCRATCH/built" "$SCRATCH/installed" >/dev/null \
  || fail "the installed program converts differently from the built one"

# The window starts from the installed files and stays open, empty and with the
# installed example settings file (Qt's offscreen platform: no display needed),
# which it opens from the user's own copy of the examples: in a home folder of
# the test's own.
if grep -qE '^libQt6Widgets' <<<"$needed"; then
  documents=$SCRATCH/home/Documents
  mkdir -p "$documents"
  for settings in "" "$root/usr/share/icdconvert/examples/sample.cvt"; do
    status=0
    HOME=$SCRATCH/home XDG_DOCUMENTS_DIR=$documents QT_QPA_PLATFORM=offscreen timeout 5 "$program" \
      ${settings:+"$settings"} >/dev/null 2>&1 || status=$?
    [ $status -eq 124 ] || fail "the installed window ${settings:+with $settings }closed by itself (exit $status)"
  done
  cmp -s "$documents/icdconvert examples/sample.cvt" "$root/usr/share/icdconvert/examples/sample.cvt" ||
    fail "the installed example was not opened from the user's copy in $documents"
fi

dpkg_root --purge icdconvert >"$SCRATCH/dpkg.log" 2>&1 || fail "dpkg could not remove the package: $(cat "$SCRATCH/dpkg.log")"
left=$(cd "$root" && find . -path ./var -prune -o -type f -print)
[ -z "$left" ] || fail "files left after removal: $left"
