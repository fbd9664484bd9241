#!/usr/bin/env bash
# The test command: installs what is missing, then runs every stage below in order, each
# with a banner and its time, and ends with a summary line of every stage. It stops at
# the first stage that fails. Stages: the C++ files' shape, the art check (every SVG
# regenerated), a normal build in build/ and its tests, a build under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and its tests, the phrase and line-break check
# of the browser build, the reliability harness's short round (with the run against a
# game that drops its WAL writes, which must fail) and the browser build with its tests
# in Chromium and WebKit.
#   bash scripts/test.sh            every stage
#   bash scripts/test.sh NAME...    only the stages named (e.g. build tests)
# A stage is one line: `stage NAME COMMAND [ARG...]`.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/stages.sh
source scripts/stages.sh
jobs=${POMRIN_JOBS:-$(nproc)}  # POMRIN_JOBS: fewer on a shared machine
# Warnings are errors here (and so in CI), not in a player's build.
export POMRIN_WARNINGS_AS_ERRORS=ON
ctest_in() { (cd "$1" && shift && ctest --output-on-failure -j"$jobs" "$@"); }
asan_ctest_in() {
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest_in "$@"
}

stage deps          bash scripts/deps.sh
stage format        bash scripts/check_format.sh
stage art           python3 tools/art/gen_art.py --check  # every SVG and art inventory matches a fresh regeneration
stage build         bash scripts/build.sh build
stage tests         ctest_in build
stage asan-build    bash scripts/build.sh build-asan -DPOMRIN_SANITIZE=ON -DPOMRIN_BENCHMARKS=OFF
stage asan-tests    asan_ctest_in build-asan
stage line-breaks   bash scripts/web_line_breaks_check.sh
stage reliability   bash scripts/test_reliability.sh
stage browser       bash platform/web/tests/run.sh  # the browser build and its tests in Chromium and WebKit

run_stages "$@"
