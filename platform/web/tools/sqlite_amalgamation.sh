#!/usr/bin/env bash
# sqlite_amalgamation.sh SOURCE OUT: makes sqlite3.c and sqlite3.h from Debian's SQLite
# source tree (its configure and make, which need tclsh) unless the tree ships them.
set -euo pipefail
src=$1 out=$2
mkdir -p "$out"
if [ -f "$src/sqlite3.c" ] && [ -f "$src/sqlite3.h" ]; then
  cp "$src/sqlite3.c" "$src/sqlite3.h" "$out/"
  exit 0
fi
bld=$out/build
rm -rf "$bld" && mkdir -p "$bld"
(cd "$bld" && "$src/configure" --disable-tcl >/dev/null && make sqlite3.c sqlite3.h >/dev/null)
cp "$bld/sqlite3.c" "$bld/sqlite3.h" "$out/"
rm -rf "$bld"
