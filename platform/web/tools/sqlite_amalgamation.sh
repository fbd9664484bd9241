#!/usr/bin/env bash
# sqlite_amalgamation.sh SOURCE OUT [OPTIONS]: makes sqlite3.c and sqlite3.h from Debian's
# SQLite source tree (its configure and make, which need tclsh). OPTIONS (-DSQLITE_OMIT_...)
# are given to the generators of the grammar and the keyword table as well, so the parser
# leaves out what they omit (the options SQLite's own notes say need this build).
set -euo pipefail
src=$1 out=$2 options=${3:-}
mkdir -p "$out"
if [ -z "$options" ] && [ -f "$src/sqlite3.c" ] && [ -f "$src/sqlite3.h" ]; then
  cp "$src/sqlite3.c" "$src/sqlite3.h" "$out/"
  exit 0
fi
bld=$out/build
rm -rf "$bld" && mkdir -p "$bld"
(cd "$bld" && "$src/configure" --disable-tcl >/dev/null &&
  make OPT_FEATURE_FLAGS="$options" sqlite3.c sqlite3.h >/dev/null)
cp "$bld/sqlite3.c" "$bld/sqlite3.h" "$out/"
rm -rf "$bld"
