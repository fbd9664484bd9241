#!/usr/bin/env bash
# Builds ICU 72.1 (the version the desktop build links) for WebAssembly, for the line
# breaker of the browser build. Result, shared by every work tree of the game:
#
#   ${POMRIN_WEB_CACHE:-$HOME/.cache/pomrin2-web}/icu-72.1-lean-cj/
#     include/unicode/*.h   with the configuration below in uconfig.h
#     lib/libicuuc.a        the common library, built with emcc
#     lib/libicudata.a      the line-breaking data, compiled in (nothing to preload)
#     share/icudt72l.dat    the same data as an archive, for checking
#     .done                 written last; a complete cache is not rebuilt
#
# Link both archives (libicuuc.a and libicudata.a) with -DU_STATIC_IMPLEMENTATION in the
# compile flags. The data holds only what the game's line breaker uses: the Japanese
# strict line-break rules (ja@lb=strict), with the break-iterator resource bundles that lead
# to them (the Japanese bundle names them for line_strict; its parent, the root bundle,
# stays for the look-up, without the root locale's own line rules: nothing asks for them,
# which the folder's name says). Everything else (collation, locale
# display data, converters, dictionaries for Thai, Lao, Khmer and Burmese) is left out.
#
# The source is Debian's own package (`apt-get source icu`), so the browser breaks lines by
# the very rules the desktop's libicu72 uses. Cross-compiling ICU needs ICU's own tools
# built for this machine: they are built in the cache too (icu-72.1-build/host/).
#
# The library is built for size (-Os) and without the parts the line breaker never reaches
# (the folder's name says so): no service registry, filtered (sentence) break iteration,
# IDNA or code-page converters (the game hands ICU UTF-16 made from UTF-8), and no
# dictionary or LSTM break engines: the data holds no dictionaries or models, so looking
# one up always failed and lines broke by the rules alone; now the look-up is not made.
set -euo pipefail
cache=${POMRIN_WEB_CACHE:-$HOME/.cache/pomrin2-web}
out=$cache/icu-72.1-lean-cj
work=$cache/icu-72.1-build
jobs=${POMRIN_JOBS:-6}
# Work trees share the cache: one build at a time (a second waits, then finds .done).
mkdir -p "$cache"
exec 9>"$cache/.icu.lock"
flock 9

# shellcheck source=scripts/packages.sh
source "$(dirname "$0")/packages.sh"
# Tools: the compiler for this machine (host tools), Emscripten, and apt-get source.
install_missing build-essential python3 dpkg-dev emscripten nodejs

# Emscripten's cache in Debian is frozen: EM_CONFIG points at a copy of its configuration
# with a writable cache, shared with the browser build (platform/web/tools/em_env.sh).
# shellcheck source=../platform/web/tools/em_env.sh
source "$(dirname "$0")/../platform/web/tools/em_env.sh" "$cache"

if [ -f "$out/.done" ]; then
  echo "ICU 72.1 for the browser: $out"
  exit 0
fi

# Debian's source packages for the same suite as the binary ones.
ensure_deb_src

mkdir -p "$work"
src=$work/src
if [ ! -f "$src/source/configure" ]; then
  rm -rf "$work/fetch" "$src"
  mkdir -p "$work/fetch"
  # The desktop's libicu-dev version; its source package is the same.
  version=$(dpkg-query -W -f='${Version}' libicu-dev 2>/dev/null || true)
  case "$version" in 72.1-*) pkg="icu=$version" ;; *) pkg="icu" ;; esac
  (cd "$work/fetch" && apt-get source --download-only "$pkg")
  dsc=$(ls "$work/fetch"/icu_72.1-*.dsc | head -n1)
  dpkg-source --no-check -x "$dsc" "$src"
  rm -rf "$work/fetch"
fi
[ -f "$src/source/configure" ] || { echo "web_icu.sh: ICU source missing in $src" >&2; exit 1; }

# The browser's copy of the source: the configuration in uconfig.h (so the game's code and
# the library see the same one) and the break engine look-up that finds nothing.
lean=$work/src-lean
rm -rf "$lean"
cp -r "$src" "$lean"
sed -i 's|^#define __UCONFIG_H__$|&\
/* The browser build: only the line break iterator is used. */\
#define UCONFIG_NO_SERVICE 1\
#define UCONFIG_NO_FILTERED_BREAK_ITERATION 1\
#define UCONFIG_NO_IDNA 1\
#define UCONFIG_NO_LEGACY_CONVERSION 1\
#define UCONFIG_NO_CONVERSION 1|' "$lean/source/common/unicode/uconfig.h"
sed -i 's|^ICULanguageBreakFactory::loadEngineFor(UChar32 c) {$|&\
    /* The browser build has no dictionaries or LSTM models in its data. */\
    (void)c;\
    return nullptr;|' "$lean/source/common/brkeng.cpp"
if ! grep -q UCONFIG_NO_SERVICE "$lean/source/common/unicode/uconfig.h" ||
  ! grep -q "no dictionaries" "$lean/source/common/brkeng.cpp"; then
  echo "web_icu.sh: the browser's configuration did not apply" >&2
  exit 1
fi

# ICU's tools for this machine (genccode, icupkg, ...), needed to cross-compile.
host=$work/host
if [ ! -f "$host/.done" ]; then
  rm -rf "$host"
  mkdir -p "$host"
  (cd "$host" && CFLAGS="-O2" CXXFLAGS="-O2" "$src/source/configure" \
    --disable-shared --enable-static --disable-tests --disable-samples --disable-extras \
    --disable-icuio --disable-layoutex --with-data-packaging=archive >configure.log)
  make -C "$host" -j"$jobs" >"$host/make.log" 2>&1 || { tail -n 40 "$host/make.log" >&2; exit 1; }
  touch "$host/.done"
fi

# The data: Debian's source ships ICU's data prebuilt as one archive (no data sources),
# so it is cut down with ICU's own icupkg to the items line breaking reads.
data=$work/data
rm -rf "$data"
mkdir -p "$data"
items=$data/items.txt
cat >"$items" <<'EOF'
brkitr/res_index.res
brkitr/root.res
brkitr/ja.res
brkitr/line_cj.brk
EOF
full=$src/source/data/in/icudt72l.dat
icupkg=$host/bin/icupkg
export LD_LIBRARY_PATH=$host/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
mkdir -p "$data/items"
"$icupkg" -x "$items" -d "$data/items" "$full"
# The bundles name the dictionaries of other scripts' word breaking too; those are left out
# on purpose (Thai, Lao, Khmer and Burmese lines then break by the rules alone).
"$icupkg" --ignore-deps -s "$data/items" -a "$items" new "$data/icudt72l.dat"
"$host/bin/genccode" -e icudt72 -d "$data" "$data/icudt72l.dat" >/dev/null

# The common library for WebAssembly.
wasm=$work/wasm-lean
rm -rf "$wasm"
mkdir -p "$wasm"
wasm_flags="-Os -DU_STATIC_IMPLEMENTATION"
(cd "$wasm" && CFLAGS="$wasm_flags" CXXFLAGS="$wasm_flags" emconfigure "$lean/source/configure" \
  --host=wasm32-unknown-linux --with-cross-build="$host" \
  --disable-shared --enable-static --disable-tools --disable-tests --disable-samples \
  --disable-extras --disable-icuio --disable-layoutex --with-data-packaging=archive \
  >configure.log 2>&1) || { tail -n 40 "$wasm/configure.log" >&2; exit 1; }
mkdir -p "$wasm/lib"
emmake make -C "$wasm/common" -j"$jobs" >"$wasm/make.log" 2>&1 || { tail -n 40 "$wasm/make.log" >&2; exit 1; }
# genccode names the array after the file (icudt72l_dat); ICU looks for icudt72_dat.
emcc $wasm_flags -I"$lean/source/common" -Dicudt72l_dat=icudt72_dat \
  -c "$data/icudt72l_dat.c" -o "$data/icudt72l_dat.o"
rm -f "$data/libicudata.a"
emar rcs "$data/libicudata.a" "$data/icudt72l_dat.o"

# Install into the shared cache; .done last.
rm -rf "$out"
mkdir -p "$out/include" "$out/lib" "$out/share"
cp -r "$lean/source/common/unicode" "$out/include/"
cp "$wasm/lib/libicuuc.a" "$data/libicudata.a" "$out/lib/"
cp "$data/icudt72l.dat" "$out/share/"
cp "$items" "$out/share/icudt72l-items.txt"
echo "ICU 72.1 for the browser: $out (line-breaking data $(stat -c %s "$data/icudt72l.dat") bytes)"
rm -rf "$lean" "$wasm"
touch "$out/.done"
