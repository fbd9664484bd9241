#!/usr/bin/env bash
# A headless run without --data-dir never opens the player's record: it plays on a fresh
# temporary folder that it names on stderr and removes at the end, and the per-user data
# folder (here a fake home's) stays untouched. With --data-dir the record is kept there.
#   headless_record_test.sh PATH/TO/pomrin2
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/xdg" "$work/tmp"
run() {
  HOME=$work/home XDG_DATA_HOME=$work/xdg TMPDIR=$work/tmp "$game" --headless --seed 1 \
    --clock 1700000000000 "$@"
}
status=0
fail() { echo "FAIL: $*"; status=1; }

out=$(printf 'set expp 5\nstate\nquit\n' | run 2>"$work/err")
grep -q '"expp":5' <<<"$out" || fail "the run's own record did not hold expp: $out"
grep -q "no --data-dir: the record lives in $work/tmp/" "$work/err" ||
  fail "stderr does not name the temporary folder: $(cat "$work/err")"
[ -z "$(ls -A "$work/tmp")" ] || fail "the temporary folder was left: $(ls -A "$work/tmp")"
touched=$(find "$work/home" "$work/xdg" -mindepth 1)
[ -z "$touched" ] || fail "the per-user folders were touched: $touched"

# The same at the end of input without quit, and on a broken --script.
printf 'tick 3\n' | run >/dev/null 2>&1 || fail "a run ending at the end of input failed"
run --script "$work/none.txt" >/dev/null 2>&1 && fail "a missing script was not refused"
[ -z "$(ls -A "$work/tmp")" ] || fail "a temporary folder was left: $(ls -A "$work/tmp")"

# With --data-dir the record stays in that folder.
printf 'set expp 7\nquit\n' | run --data-dir "$work/kept" >/dev/null 2>&1
[ -f "$work/kept/save.sqlite3" ] || fail "--data-dir kept no record"
exit $status
