#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build in
# build/ and a build under AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/check_format.sh
python3 tools/art/gen_art.py --check  # every SVG and art inventory matches a fresh regeneration
jobs=$(nproc)
# Warnings are errors here (and so in CI), not in a player's build.
export POMRIN_WARNINGS_AS_ERRORS=ON
bash scripts/build.sh build
(cd build && ctest --output-on-failure -j"$jobs")
bash scripts/build.sh build-asan -DPOMRIN_SANITIZE=ON -DPOMRIN_BENCHMARKS=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
bash scripts/web_line_breaks_check.sh
bash scripts/test_reliability.sh
bash platform/web/tests/run.sh  # the browser build and its tests in Chromium
