#!/usr/bin/env bash
# Builds the static libraries of the browser build with Emscripten, from Debian's own
# source packages, into the web library cache:
#   ${POMRIN_WEB_CACHE:-$HOME/.cache/pomrin2-web}/<name>-<version>/{include,lib}
# A library whose folder holds its .done stamp (written last, holding the recipe below) is
# skipped, so a second run takes seconds; a library built by an older recipe is built again.
# Everything is built for size (MinSizeRel, -Os): the program is most of what a phone
# downloads before the first frame. Nothing but Debian's source packages is fetched.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${POMRIN_WEB_CACHE:-$HOME/.cache/pomrin2-web}
jobs=${POMRIN_JOBS:-6}
# Raise when the way the libraries are built changes (flags, options), so caches built the
# old way are built again: 2 = built for size.
recipe=2
mkdir -p "$cache"
# Work trees share the cache: one build at a time (a second waits, then finds .done).
exec 9>"$cache/.build.lock"
flock 9
work=$cache/src
mkdir -p "$work"

# Emscripten: Debian's config has a frozen cache; use a copy with a writable cache.
# shellcheck source=platform/web/tools/em_env.sh
source "$here/em_env.sh" "$cache"

# apt-get source needs a deb-src entry for the machine's own Debian suites
# (ensure_deb_src).
# shellcheck source=scripts/packages.sh
source "$here/../../../scripts/packages.sh"
src_ready=0

# fetch PACKAGE VERSION: unpacks Debian's source of PACKAGE (upstream VERSION) and
# prints its folder.
fetch() {
  local pkg=$1 ver=$2 dir
  dir=$(find "$work/$pkg" -maxdepth 1 -mindepth 1 -type d -name "*$ver*" 2>/dev/null | head -1 || true)
  if [ -z "$dir" ]; then
    if [ $src_ready = 0 ]; then ensure_deb_src >&2; src_ready=1; fi
    rm -rf "${work:?}/$pkg" && mkdir -p "$work/$pkg"
    (cd "$work/$pkg" && apt-get source -q --download-only "$pkg" >&2 &&
      dpkg-source -x --skip-patches ./*.dsc >&2) ||
      (cd "$work/$pkg" && apt-get source -q "$pkg" >&2)
    dir=$(find "$work/$pkg" -maxdepth 1 -mindepth 1 -type d | head -1)
  fi
  case "$dir" in
    *"$ver"*) ;;
    *) echo "web libs: $pkg source is not version $ver ($dir)" >&2; exit 1 ;;
  esac
  echo "$dir"
}

# cmake_lib NAME VERSION SOURCE-DIR [cmake options...]: configures, builds, installs.
cmake_lib() {
  local name=$1 ver=$2 src=$3; shift 3
  local out=$cache/$name-$ver bld=$work/build-$name-$ver
  rm -rf "$out" "$bld"
  emcmake cmake -S "$src" -B "$bld" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$out" \
    -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH \
    -DCMAKE_PREFIX_PATH="$cache/sdl2-2.26.5-gles-lazy;$cache/freetype-2.12.1-cff;$cache/libwebp-1.2.4" "$@" >"$bld.log" 2>&1 ||
    { tail -40 "$bld.log"; exit 1; }
  cmake --build "$bld" -j"$jobs" >>"$bld.log" 2>&1 || { tail -40 "$bld.log"; exit 1; }
  cmake --install "$bld" >>"$bld.log" 2>&1 || { tail -40 "$bld.log"; exit 1; }
  rm -rf "$bld"
  echo "$recipe" >"$out/.done"
}

# done_or NAME [STAMP]: whether NAME was built by this recipe (and STAMP, when given).
done_or() { [ "$(cat "$cache/$1/.done" 2>/dev/null)" = "$recipe${2:+ $2}" ]; }

# The folders' names say how a library was built ("-gles", "-cff", "-webponly", "-ogg"), so work trees
# whose build script is older keep finding the library they expect in the shared cache.
sdl_patch=$here/sdl2_gles2_lazy_shaders.patch
sdl_stamp=$(sha256sum "$sdl_patch" | cut -c1-12)
if ! done_or sdl2-2.26.5-gles-lazy "$sdl_stamp"; then
  echo "web libs: SDL2 2.26.5"
  src=$(fetch libsdl2 2.26.5)
  # Built from a patched copy (sdl2_gles2_lazy_shaders.patch, whose hash is in the stamp):
  # the OpenGL ES renderer compiles each shader when a draw first needs it instead of all
  # of them when it is made, and does not try the external-texture shader WebGL lacks. In a
  # browser every compile waits for the GPU process: together one task of tens of ms (the
  # folder's name says so).
  cut=$work/sdl2-2.26.5-gles-lazy-src
  rm -rf "$cut" && cp -r "$src" "$cut"
  patch -d "$cut" -p1 --forward --quiet <"$sdl_patch" ||
    { echo "web libs: SDL2's source does not take sdl2_gles2_lazy_shaders.patch" >&2; exit 1; }
  # The game uses video, audio, events and timers: no joysticks (and their controller
  # table), haptics, sensors or power state in the program. SDL_LEAN_AND_MEAN leaves out
  # the generated blitters for every pair of pixel formats and flags, the 1-bit and 8-bit
  # ones, RLE, YUV and the software renderer: the page draws through OpenGL ES, and the
  # share picture is drawn by the same renderer into a texture (the folder's name says
  # so). Kept: the blitters between 3- and 4-byte formats (SDL_HAVE_BLIT_N), which turn a
  # picture without alpha into a texture (with the general path alone a frame that loads
  # pictures takes several times longer). Only the browser's own video and audio drivers:
  # no offscreen (and its EGL), dummy or disk writer drivers, and no loading of shared
  # objects, which nothing in the page asks for.
  cmake_lib sdl2 2.26.5-gles-lazy "$cut" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF \
    -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DISKAUDIO=OFF \
    -DSDL_LOADSO=OFF "-DCMAKE_C_FLAGS=-DSDL_LEAN_AND_MEAN=1 -DSDL_HAVE_BLIT_N=1"
  rm -rf "$cut"
  echo "$recipe $sdl_stamp" >"$cache/sdl2-2.26.5-gles-lazy/.done"
fi

# FreeType with only the modules that OpenType fonts with CFF outlines need
# (freetype_modules.h), built from a copy of the source with that list in place. The
# browser's fonts are the cut fonts of make_page.py: CFF outlines, a format 4 cmap, no
# bitmaps, colour layers or variations, never compressed. So the copy's options also
# leave out gzip and LZW streams (and the zlib copy within), Mac font files, incremental
# loading, SVG glyphs, embedded bitmaps, colour layers, BDF properties, font variations
# and the cmap formats other than 4 and 12. The list has no auto-hinter, which the CFF
# driver's own hinting leaves unused (the folder's name says so).
if ! done_or freetype-2.12.1-cff-nofit; then
  echo "web libs: FreeType 2.12.1"
  src=$(fetch freetype 2.12.1)
  cut=$work/freetype-2.12.1-cff-nofit-src
  rm -rf "$cut" && cp -r "$src" "$cut"
  cp "$here/freetype_modules.h" "$cut/include/freetype/config/ftmodule.h"
  options=$cut/include/freetype/config/ftoption.h
  for o in FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_MAC_FONTS \
    FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG \
    TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_BDF \
    TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_CMAP_FORMAT_0 TT_CONFIG_CMAP_FORMAT_2 \
    TT_CONFIG_CMAP_FORMAT_6 TT_CONFIG_CMAP_FORMAT_8 TT_CONFIG_CMAP_FORMAT_10 \
    TT_CONFIG_CMAP_FORMAT_13 TT_CONFIG_CMAP_FORMAT_14; do
    grep -q "^#define $o\b" "$options" || { echo "web libs: FreeType has no $o" >&2; exit 1; }
    sed -i "s|^#define $o\b|/* left out */ #undef $o\n/* #define $o */|" "$options"
  done
  cmake_lib freetype 2.12.1-cff-nofit "$cut" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  rm -rf "$cut"
fi

if ! done_or sdl2_ttf-2.20.1; then
  echo "web libs: SDL2_ttf 2.20.1"
  src=$(fetch libsdl2-ttf 2.20.1)
  cmake_lib sdl2_ttf 2.20.1 "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
fi

# libwebp's decoder only (the browser build's pictures are WebP; the encoder runs at build
# time on the host, Debian's cwebp).
if ! done_or libwebp-1.2.4; then
  echo "web libs: libwebp 1.2.4"
  src=$(fetch libwebp 1.2.4)
  cmake_lib libwebp 1.2.4 "$src" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
    -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
    -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF \
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_ENABLE_SIMD=OFF \
    -DWEBP_USE_THREAD=OFF -DWEBP_NEAR_LOSSLESS=OFF
fi

# WebP only (libwebp above): every picture of the browser build is WebP (keeping its .png
# name, SDL_image tells the format by its header); the folder's name says so.
if ! done_or sdl2_image-2.6.3-webponly; then
  echo "web libs: SDL2_image 2.6.3"
  src=$(fetch libsdl2-image 2.6.3)
  cmake_lib sdl2_image 2.6.3-webponly "$src" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=ON -DSDL2IMAGE_WEBP_SHARED=OFF \
    -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
fi

# Ogg Vorbis only (its bundled stb_vorbis): the browser build's music and effects are all
# Ogg Vorbis (docs/web.md), so no MP3 decoder and no streaming WAV music, whose ID3 tag
# reader brought in the C library's character set converter and its tables (a WAV effect
# would still load: SDL's own loader reads it); the folder's name says so.
if ! done_or sdl2_mixer-2.6.2-oggonly; then
  echo "web libs: SDL2_mixer 2.6.2"
  src=$(fetch libsdl2-mixer 2.6.2)
  cmake_lib sdl2_mixer 2.6.2-oggonly "$src" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_CMD=OFF
fi

if ! done_or sqlite-3.40.1-lean; then
  echo "web libs: SQLite 3.40.1"
  src=$(fetch sqlite3 3.40.1)
  out=$cache/sqlite-3.40.1-lean
  rm -rf "$out" && mkdir -p "$out/include" "$out/lib"
  # The record is one table of keys and values, read whole and written in one transaction
  # with an upsert, checked with quick_check at opening: the SQL language beyond that is
  # left out of the parser and the code generator (ALTER, ANALYZE, views, subqueries, CTEs,
  # window functions, foreign keys, CHECK, CAST, date functions, virtual tables, EXPLAIN,
  # incremental blobs, the schema and flag pragmas, ...). Kept: triggers (the upsert is
  # coded with their parts), ATTACH and VACUUM (this version does not link without them),
  # the pager pragmas (journal_mode, synchronous), the integrity checks, and multi-row
  # VALUES and blob literals, which the native tests' hostile records are written with
  # (the tests pass with a desktop build of these options in place of the system's).
  lean=(-DSQLITE_OMIT_ALTERTABLE -DSQLITE_OMIT_ANALYZE -DSQLITE_OMIT_AUTHORIZATION
    -DSQLITE_OMIT_AUTOINCREMENT -DSQLITE_OMIT_AUTOMATIC_INDEX -DSQLITE_OMIT_AUTOVACUUM
    -DSQLITE_OMIT_BETWEEN_OPTIMIZATION -DSQLITE_OMIT_CAST -DSQLITE_OMIT_CHECK
    -DSQLITE_OMIT_COMPILEOPTION_DIAGS -DSQLITE_OMIT_CTE -DSQLITE_OMIT_DATETIME_FUNCS
    -DSQLITE_OMIT_DESERIALIZE -DSQLITE_OMIT_EXPLAIN -DSQLITE_OMIT_FLAG_PRAGMAS
    -DSQLITE_OMIT_FOREIGN_KEY -DSQLITE_OMIT_GENERATED_COLUMNS -DSQLITE_OMIT_INCRBLOB
    -DSQLITE_OMIT_INTROSPECTION_PRAGMAS -DSQLITE_OMIT_LIKE_OPTIMIZATION
    -DSQLITE_OMIT_OR_OPTIMIZATION -DSQLITE_OMIT_REINDEX -DSQLITE_OMIT_SCHEMA_PRAGMAS
    -DSQLITE_OMIT_SCHEMA_VERSION_PRAGMAS -DSQLITE_OMIT_SUBQUERY -DSQLITE_OMIT_TRACE
    -DSQLITE_OMIT_TRUNCATE_OPTIMIZATION -DSQLITE_OMIT_VIEW -DSQLITE_OMIT_VIRTUALTABLE
    -DSQLITE_OMIT_WINDOWFUNC -DSQLITE_OMIT_XFER_OPT -DSQLITE_OMIT_CASE_SENSITIVE_LIKE_PRAGMA
    -DSQLITE_OMIT_BTREECOUNT -DSQLITE_OMIT_POPEN -DSQLITE_OMIT_LOCALTIME -DSQLITE_UNTESTABLE
    -DSQLITE_MAX_MMAP_SIZE=0)
  bash "$here/sqlite_amalgamation.sh" "$src" "$work/sqlite-amalgamation-lean" "${lean[*]}"
  # No WAL in the browser: its file system has no shared memory between pages, and the
  # record is written through to IndexedDB as one complete file after each commit, which
  # a rollback journal leaves in the main file (see docs/web.md). No JSON functions,
  # UTF-16, shared cache, progress callbacks, column types or the table and completion
  # helpers either.
  emcc -Os -c "$work/sqlite-amalgamation-lean/sqlite3.c" -o "$work/sqlite3-lean.o" "${lean[@]}" \
    -DSQLITE_OMIT_WAL -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_JSON \
    -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK \
    -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_COMPLETE \
    -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_DQS=0 -DSQLITE_MAX_EXPR_DEPTH=0 2>"$work/sqlite3-lean.log"
  emar rcs "$out/lib/libsqlite3.a" "$work/sqlite3-lean.o"
  cp "$work/sqlite-amalgamation-lean/sqlite3.h" "$out/include/"
  echo "$recipe" >"$out/.done"
fi
echo "web libs: ready in $cache"
