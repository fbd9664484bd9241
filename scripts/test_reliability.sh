#!/usr/bin/env bash
# The reliability harness in its short form (the long commands: docs/reliability.md):
# about 50 kills with the negative control, the damaged-record table under the
# sanitizer build, every fuzz target for a bounded time, and a short soak with a bound
# on memory growth. Needs build/ and build-asan/ (scripts/test.sh makes them).
set -euo pipefail
cd "$(dirname "$0")/.."
h=scripts/reliability
python3 $h/kills.py --kills 50
python3 $h/kills.py --negative-control 12
python3 $h/damaged.py --binary build-asan/pomrin2
bash $h/fuzz.sh 20
python3 $h/soak.py --ticks 400000 --max-growth-kb 4096
