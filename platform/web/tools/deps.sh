#!/usr/bin/env bash
# The Debian 12 packages the browser build and its tests need, if missing: the
# Emscripten toolchain, Chromium and WebKitGTK (its WebKitWebDriver and MiniBrowser,
# under Xvfb) for the tests, Node and npm for the test drivers, fontTools to cut the fonts
# down to the game's characters, cwebp for the pictures, brotli for the pre-compressed
# files, binaryen's wasm-opt for the program, and patch for the one change the page makes
# to a library's source (build_libs.sh).
set -euo pipefail
packages=(emscripten chromium webkit2gtk-driver xvfb xauth nodejs npm python3-fonttools webp brotli binaryen dpkg-dev patch xz-utils tcl)
# A Node that came from elsewhere (not Debian's package) will do if it runs.
if command -v node >/dev/null && command -v npm >/dev/null; then
  packages=("${packages[@]/nodejs/}")
  packages=("${packages[@]/npm/}")
fi
# shellcheck source=scripts/packages.sh
source "$(dirname "$0")/../../../scripts/packages.sh"
install_missing "${packages[@]}"
