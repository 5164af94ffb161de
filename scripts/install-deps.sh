#!/usr/bin/env bash
# Installs, from Debian's packages by name, everything the build, the tests, the
# benchmarks, the fuzzers and the packages need (the Windows cross-build too).
# Safe to run again: it installs only what is missing. Needs root (or sudo) on a
# Debian-like machine.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  # The Makefile and CI build through the compiler cache when it is there.
  ccache
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev
  clang libclang-rt-14-dev
  xvfb xauth
  dpkg-dev fakeroot file desktop-file-utils appstream shared-mime-info
  libxml2-utils man-db groff-base qt6-qpa-plugins
  libexpat1-dev zlib1g-dev
  # `make bench`: xmlwf, the plain expat parse NAACCR XML runs are timed against.
  expat
  # Windows: the mingw-w64 cross compilers, zlib for them, wine to run the
  # tests, NSIS and zip for the installer and the portable zip.
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 nsis zip unzip
  librsvg2-bin icoutils fonts-wine
  # The bindings (bindings/): the Python module with its tests and the Dask
  # path, for Debian's /usr/bin/python3; the R package and its check.
  pybind11-dev python3-pybind11 python3-dev python3-setuptools python3-wheel python3-pip python3-pytest
  python3-numpy python3-pandas python3-dask python3-distributed
  r-base-core r-base-dev r-cran-rcpp r-cran-testthat
  # docs/screenshot*.sh: windows with their frames on an X display of their
  # own (a window manager, the display's DPI, window grabs).
  openbox x11-xserver-utils x11-utils imagemagick
)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

# The Windows build compiles expat from Debian's source package (Debian has
# no mingw build of it): the release's main suite must be a source of sources
# too. A machine without one gets it from the mirror its packages come from.
source_list=/etc/apt/sources.list.d/icdconvert-sources.sources
updated=""
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' 2>/dev/null |
    awk -v suite="$codename" '$2 == suite { print $1; exit }')
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  {
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n' "${mirror:-http://deb.debian.org/debian/}" "$codename"
    if [ -f "$keyring" ]; then printf 'Signed-By: %s\n' "$keyring"; fi
  } | $sudo tee "$source_list" >/dev/null
  $sudo apt-get update -qq
  updated=yes
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

[ -n "$updated" ] || $sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
