#!/usr/bin/env bash
# Configures and builds one tree: scripts/build.sh DIR [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
# POMRIN_WARNINGS_AS_ERRORS=ON (the test command sets it) makes warnings errors.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  ${POMRIN_WARNINGS_AS_ERRORS:+-DCMAKE_COMPILE_WARNING_AS_ERROR=$POMRIN_WARNINGS_AS_ERRORS} \
  "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
