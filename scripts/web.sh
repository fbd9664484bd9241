#!/usr/bin/env bash
# The game in the browser: installs what is missing, builds the WebAssembly build into
# build-web/ and serves it on http://127.0.0.1:8000/ (loopback only).
#   bash scripts/web.sh              build and serve
#   bash scripts/web.sh --no-serve   only build
# The libraries are built once into ${POMRIN_WEB_CACHE:-$HOME/.cache/pomrin2-web}.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
port=${POMRIN_WEB_PORT:-8000}
for a in "$@"; do
  case "$a" in
    --no-serve) serve=0 ;;
    *) echo "usage: scripts/web.sh [--no-serve]" >&2; exit 2 ;;
  esac
done
bash scripts/deps.sh
bash platform/web/tools/deps.sh
cache=${POMRIN_WEB_CACHE:-$HOME/.cache/pomrin2-web}
bash platform/web/tools/build_libs.sh
bash scripts/web_icu.sh >/dev/null
source platform/web/tools/em_env.sh "$cache"
mkdir -p build-web
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DPOMRIN_WEB_CACHE="$cache" \
  >build-web/configure.log 2>&1 ||
  { tail -n 20 build-web/configure.log >&2; echo "configure failed: see build-web/configure.log" >&2; exit 1; }
cmake --build build-web -j"${POMRIN_JOBS:-6}"
echo "web build: build-web/ ($(cat build-web/version.txt))"
if ((serve)); then
  echo "serving on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 platform/web/tools/serve.py build-web --port "$port"
fi
