# Sourced with the web library cache's folder as $1: sets EM_CONFIG to a copy of Debian's
# Emscripten configuration whose cache is writable and not frozen (Debian's own is frozen
# and read-only). The cache starts as links to Debian's, whose system libraries are built
# already. The browser build and scripts/web_icu.sh both use it, so they share one cache:
#   $1/emscripten.config   $1/emscripten-cache/
webcache=$1
emcache=$webcache/emscripten-cache
emconfig=$webcache/emscripten.config
mkdir -p "$webcache"
# A cache seeded before (stamped .seeded, or .copied by an older script) is
# never taken down: another build may be using it.
if [ ! -f "$emcache/.seeded" ] && [ ! -f "$emcache/.copied" ]; then
  rm -rf "$emcache"
  mkdir -p "$emcache"
  cp -as /usr/share/emscripten/cache/. "$emcache/"
  rm -f "$emcache/cache.lock"
  touch "$emcache/.seeded"
fi
if [ ! -f "$emconfig" ] || ! grep -q "^CACHE = '$emcache'" "$emconfig"; then
  {
    sed -e 's/^FROZEN_CACHE = .*/FROZEN_CACHE = False/' -e '/^CACHE = /d' /usr/share/emscripten/.emscripten
    printf "\nCACHE = '%s'\n" "$emcache"
  } >"$emconfig.tmp"
  mv "$emconfig.tmp" "$emconfig"
fi
export EM_CONFIG=$emconfig
# Emscripten's JS tools need Debian's Node modules (acorn); a Node not from Debian does
# not look there by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
