#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and test, if missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libwebp-dev
  libsqlite3-dev nlohmann-json3-dev libcli11-dev
  # Line breaking: ICU (the line break iterator) and Unicode's conformance cases.
  libicu-dev unicode-data
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-mplus librsvg2-bin imagemagick sox libsox-fmt-mp3 xvfb xauth clang-format
  # the reliability harness: libFuzzer targets (clang and its runtime), running the game
  # as another user for the read-only cases (setpriv)
  clang libclang-rt-14-dev util-linux
  fluidsynth musescore-general-soundfont ffmpeg  # sound: renders the scores, encodes, measures loudness
)
# The benchmark (bench/bench.py) clicks in the game's window under Xvfb.
packages+=(xdotool)
# shellcheck source=scripts/packages.sh
source "$(dirname "$0")/packages.sh"
install_missing "${packages[@]}"
