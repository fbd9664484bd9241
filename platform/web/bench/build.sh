#!/usr/bin/env bash
# Builds the minimal SDL2 page of the browser figures into build-web/bench-minimal/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
cache=${POMRIN_WEB_CACHE:-$HOME/.cache/pomrin2-web}
out=$repo/build-web/bench-minimal
source "$repo/platform/web/tools/em_env.sh" "$cache"
mkdir -p "$out"
cp "$repo/build-web/assets/art/growth/bg_day@2x.png" "$out/picture.png"
emcc -O3 "$here/minimal.c" -o "$out/minimal.js" \
  -I"$cache/sdl2-2.26.5/include/SDL2" -I"$cache/sdl2_image-2.6.3-webp/include/SDL2" \
  "$cache/sdl2_image-2.6.3-webp/lib/libSDL2_image.a" "$cache/libwebp-1.2.4/lib/libwebpdecoder.a" \
  "$cache/sdl2-2.26.5/lib/libSDL2.a" \
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 \
  --js-library "$repo/platform/web/host/library_pomrin.js" \
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['pomrin_web_sdl_needs']" \
  --preload-file "$out/picture.png@/picture.png"
cp "$here/index.html" "$out/index.html"
