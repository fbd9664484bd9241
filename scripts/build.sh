#!/usr/bin/env bash
# Configures and builds one tree: scripts/build.sh DIR [extra cmake options...]
# The configure output is kept in DIR/configure.log; a failed configure points to it.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
mkdir -p "$dir"
# POMRIN_WARNINGS_AS_ERRORS=ON (the test command sets it) makes warnings errors.
if ! cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  ${POMRIN_WARNINGS_AS_ERRORS:+-DCMAKE_COMPILE_WARNING_AS_ERROR=$POMRIN_WARNINGS_AS_ERRORS} \
  "$@" >"$dir/configure.log" 2>&1; then
  tail -n 20 "$dir/configure.log" >&2
  echo "configure of $dir failed: the whole output is in $dir/configure.log" >&2
  exit 1
fi
cmake --build "$dir" -j"${POMRIN_JOBS:-$(nproc)}"
