#!/usr/bin/env bash
# Each generator asked for --help (or -h) prints its help, exits 0 and leaves every file it
# would write as it was.
set -euo pipefail
python=${1:-python3}
snapshot() { find assets/layout assets/art/svg docs -type f -print0 | sort -z | xargs -0 sha256sum; }
before=$(snapshot)
status=0
for tool in tools/layout/gen_growth.py tools/art/gen_ui.py tools/art/gen_chara.py tools/story/check_lines.py; do
  for flag in --help -h; do
    if ! out=$("$python" "$tool" "$flag" 2>&1); then
      echo "$tool $flag: exit status not 0"; status=1
    fi
    if ! grep -qi 'usage\|run from anywhere' <<<"$out"; then
      echo "$tool $flag: printed no help: $out" | head -3; status=1
    fi
  done
done
if [[ "$(snapshot)" != "$before" ]]; then
  echo "a generator's --help changed files:"; diff <(echo "$before") <(snapshot) | head; status=1
fi
exit $status
