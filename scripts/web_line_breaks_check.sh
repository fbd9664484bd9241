#!/usr/bin/env bash
# Checks that the browser build breaks lines exactly as the desktop and headless builds:
# the game's line breaker (engine/text_layout.cpp) is built twice, natively against the
# system's ICU and for WebAssembly against scripts/web_icu.sh's ICU, and both run (the
# WebAssembly one in node) over every Japanese text of the game's assets, a few
# sentences, and Unicode's LineBreakTest.txt. Any difference fails, and so does a text set
# by phrase (assets/text/phrases.json) with an avoidable break inside a phrase or an orphan
# last line in either build, or a phrase file that BudouX would no longer write as it is.
#
#   bash scripts/web_line_breaks_check.sh [WORK_DIR]     (default build-line-breaks/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web_icu.sh >/dev/null
cache=${POMRIN_WEB_CACHE:-$HOME/.cache/pomrin2-web}
icu=$cache/icu-72.1-lean-cj
work=${1:-build-line-breaks}
conformance=/usr/share/unicode/auxiliary/LineBreakTest.txt
mkdir -p "$work"
export EM_CONFIG=$cache/emscripten.config
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The phrase file is what BudouX (pinned in tools/phrases/package-lock.json) writes.
(cd tools/phrases && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
node tools/phrases/mark_phrases.mjs --check

sources=(engine/text_layout.cpp engine/phrases.cpp engine/file_text.cpp tools/line_breaks/line_breaks_main.cpp)
# Only the JSON library's headers, not the rest of /usr/include, for the WebAssembly build.
mkdir -p "$work/include"
ln -sfn /usr/include/nlohmann "$work/include/nlohmann"
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -I. "${sources[@]}" $(pkg-config --cflags --libs icu-uc) -o "$work/line_breaks"
em++ -std=c++20 -O2 -I. -isystem "$work/include" -isystem "$icu/include" -DU_STATIC_IMPLEMENTATION "${sources[@]}" \
  "$icu/lib/libicuuc.a" "$icu/lib/libicudata.a" \
  -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 \
  -o "$work/line_breaks.js"

# Every text of the game with a character beyond ASCII, and sentences with each rule.
python3 - "$work/texts.txt" <<'EOF'
import glob, json, sys
texts = [
    "「ポムリン、きょうもいっしょにあそぼうね！」とわたしはいった。",
    "きっとだいじょうぶ……ケーキ～？　ちょっとまってー。",
    "Score: 12,345 pts. (MAX) — ポムリン２ ok",
]
def walk(x):
    if isinstance(x, str):
        if any(ord(c) > 127 for c in x):
            texts.append(x)
    elif isinstance(x, dict):
        for v in x.values():
            walk(v)
    elif isinstance(x, list):
        for v in x:
            walk(v)
for f in sorted(glob.glob("assets/**/*.json", recursive=True)):
    if f == "assets/text/phrases.json":
        continue
    with open(f, encoding="utf-8") as fh:
        walk(json.load(fh))
seen = set()
with open(sys.argv[1], "w", encoding="utf-8") as out:
    for t in texts:
        t = t.replace("\r", "").replace("\n", "\\n")
        if t not in seen:
            seen.add(t)
            out.write(t + "\n")
EOF

"$work/line_breaks" --phrases assets/text/phrases.json <"$work/texts.txt" >"$work/native.txt"
node "$work/line_breaks.js" --phrases assets/text/phrases.json <"$work/texts.txt" >"$work/web.txt"
"$work/line_breaks" --conformance "$conformance" >"$work/native_conformance.txt"
node "$work/line_breaks.js" --conformance "$conformance" >"$work/web_conformance.txt"

texts=$(wc -l <"$work/texts.txt")
if ! diff -u "$work/native.txt" "$work/web.txt" >"$work/texts.diff"; then
  head -n 40 "$work/texts.diff" >&2
  echo "web line breaks: the browser build breaks the game's texts differently" >&2
  exit 1
fi
if ! diff -u "$work/native_conformance.txt" "$work/web_conformance.txt" >"$work/conformance.diff"; then
  head -n 40 "$work/conformance.diff" >&2
  echo "web line breaks: the browser build differs on LineBreakTest.txt" >&2
  exit 1
fi
[ "$texts" -gt 100 ] || { echo "web line breaks: only $texts texts found" >&2; exit 1; }
for out in native web; do
  summary=$(tail -n 1 "$work/$out.txt")
  if [[ $summary != *" 0 avoidable breaks inside a phrase, 0 orphan last lines" ]]; then
    grep '^fault: ' "$work/$out.txt" | head -n 20 >&2
    echo "web line breaks ($out): $summary" >&2
    exit 1
  fi
done
echo "web line breaks: $texts texts break identically in node (WebAssembly) and natively;" \
  "$(tail -n 1 "$work/web_conformance.txt") in both; $(tail -n 1 "$work/web.txt")"
