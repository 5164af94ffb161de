#!/usr/bin/env bash
# Installs the build tree into a fresh prefix, as `cmake --install` does for a user.
# Usage: stage_install.sh BUILD_DIR STAGE_DIR
source "$(dirname "$0")/lib.sh"
build=$1 stage=$2
rm -rf "$stage"
cmake --install "$build" --prefix "$stage" >/dev/null
