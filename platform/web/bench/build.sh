#!/usr/bin/env bash
# Builds the minimal SDL2 page of the browser figures into build-web/bench-minimal/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
cache=${POMRIN_WEB_CACHE:-$HOME/.cache/pomrin2-web}
out=$repo/build-web/bench-minimal
source "$repo/platform/web/tools/em_env.sh" "$cache"
mkdir -p "$out"
# The growth screen's background at 2x, as WebP (the game's pictures are WebP in the
# browser, decoded by the same SDL_image and libwebp as here).
cwebp -quiet -q 75 -sharp_yuv "$repo/build-web/assets/art/growth/bg_day@2x.png" -o "$out/picture.webp"
emcc -Os "$here/minimal.c" -o "$out/minimal.js" \
  -I"$cache/sdl2-2.26.5-gles-lazy/include/SDL2" -I"$cache/sdl2_image-2.6.3-webponly/include/SDL2" \
  "$cache/sdl2_image-2.6.3-webponly/lib/libSDL2_image.a" "$cache/libwebp-1.2.4/lib/libwebpdecoder.a" \
  "$cache/sdl2-2.26.5-gles-lazy/lib/libSDL2.a" \
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 \
  --js-library "$repo/platform/web/host/library_pomrin.js" \
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['pomrin_web_sdl_needs']" \
  --preload-file "$out/picture.webp@/picture.webp"
cp "$here/index.html" "$out/index.html"
