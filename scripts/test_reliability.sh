#!/usr/bin/env bash
# The reliability harness in its short form (the long commands: docs/reliability.md):
# about 50 kills with the negative controls (a checker that must catch a lost write,
# and a game whose WAL writes never reach the disk, against which the kills must fail),
# the damaged-record table under the sanitizer build, every fuzz target for a bounded
# time, and a short soak with a bound on memory growth. Needs build/ and build-asan/
# (scripts/test.sh makes them).
set -euo pipefail
cd "$(dirname "$0")/.."
h=scripts/reliability
python3 $h/kills.py --kills 50
python3 $h/kills.py --negative-control 12
cc -shared -fPIC -O2 -o build/drop_wal_writes.so $h/drop_wal_writes.c -ldl
if python3 $h/kills.py --kills 12 --preload build/drop_wal_writes.so >build/drop_wal_kills.log; then
  echo "kills: the check passed against a game whose WAL writes never reach the disk"
  cat build/drop_wal_kills.log
  exit 1
fi
echo "kills: the check fails, as it must, against a game whose WAL writes never reach the disk"
python3 $h/damaged.py --binary build-asan/pomrin2
bash $h/fuzz.sh 20
python3 $h/soak.py --ticks 400000 --max-growth-kb 4096
