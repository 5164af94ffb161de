#!/usr/bin/env bash
# Installs, from Debian's packages by name, everything the build, the tests, the
# benchmarks, the fuzzers and the package need. Safe to run again: it installs only
# what is missing. Needs root (or sudo) on a Debian-like machine.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev
  clang libclang-rt-14-dev
  xvfb xauth
  dpkg-dev fakeroot file desktop-file-utils appstream shared-mime-info
  libxml2-utils man-db groff-base qt6-qpa-plugins
  libexpat1-dev zlib1g-dev
  librsvg2-bin icoutils fonts-wine
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
