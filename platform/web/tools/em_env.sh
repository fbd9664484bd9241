# Sourced: sets EM_CONFIG to a copy of Debian's Emscripten config whose cache (the
# folder given as $1) is writable and not frozen, so that emcc can build its system
# libraries once. Debian's own config keeps a frozen, read-only cache.
emcache=$1
mkdir -p "$emcache"
emconfig=$emcache/emscripten_config
if [ ! -f "$emconfig" ]; then
  base=${EM_CONFIG:-/usr/share/emscripten/.emscripten}
  [ -f "$base" ] || base=/etc/emscripten.conf
  { grep -vE '^\s*(FROZEN_CACHE|CACHE)\s*=' "$base"
    echo "FROZEN_CACHE = False"
    echo "CACHE = '$emcache/cache'"
  } >"$emconfig.tmp"
  mv "$emconfig.tmp" "$emconfig"
fi
# Seed the writable cache with Debian's prebuilt system libraries (as links), so that
# only what is missing is ever built.
if [ ! -f "$emcache/cache/.seeded" ]; then
  rm -rf "$emcache/cache" && mkdir -p "$emcache/cache"
  if [ -d /usr/share/emscripten/cache ]; then
    cp -as /usr/share/emscripten/cache/. "$emcache/cache/"
    rm -f "$emcache/cache/cache.lock"
  fi
  touch "$emcache/cache/.seeded"
fi
export EM_CONFIG=$emconfig
# Emscripten's JS tools need Debian's Node modules (acorn); a Node not from Debian does
# not look there by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
