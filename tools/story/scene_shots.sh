#!/usr/bin/env bash
# Screenshots of every story screen as a player reaches it, through the scenario runner:
# the first line of the opening, of each of the sixteen event scenes (reached by the
# level-up into it) and of each ending, each scene's choice, and the epilogue's first line.
#
#   bash tools/story/scene_shots.sh [BUILD_DIR] [OUT_DIR]     # default: build, BUILD_DIR/shots
#
# Writes op.png, scene_NN_<screen>.png, choice_NN_<screen>.png, endK.png, ending2.png and
# choice_ending2.png,
# and a contact sheet of each kind when ImageMagick's montage is there.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
out=${2:-$build/shots}
bin=$build/pomrin2
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Runs runner commands on a fresh save record.
run() {
  rm -rf "$data/save" && mkdir -p "$data/save"
  "$bin" --headless --data-dir "$data/save" --clock 1700000000000 >/dev/null
}
# A record whose next tick fills the bar: the level-up plays and opens scene `mod`.
levelup() {  # lev expp mod gen [more set lines]
  printf 'set ft true\nset cp 1\nset num 0\nset oldtime 1700000000\nset lev %s\nset expp %s\nset mod %s\nset gen %s\n' "$@"
}
# Ends the lines up to the next stop (releases on the backdrop do nothing on a choice).
lines() {
  for _ in $(seq 1 "$1"); do printf 'down 20 320\nup 20 320\ndown 20 320\nup 20 320\ntick 2\n'; done
}

# The opening: a fresh record starts with it (its lid takes 60 frames).
printf 'tick 90\ntick 70\nscreenshot %s/op.png\n' "$out" | run

need=(30 50 80 120 180 270 400)
screens=(def cu1 pa1 co1 cu2 pa2 co2 cu3 pa3 co3 cu4 pa4 co4 cu5 pa5 co5)
for id in $(seq 1 16); do
  lev=$((id == 1 ? 0 : (id - 2) / 3 + 1))
  gen=$((id <= 4 ? 1 : id - 3))
  name=$(printf '%02d_%s' "$id" "${screens[$((id - 1))]}")
  {
    levelup "$lev" "${need[$lev]}" "$id" "$gen"
    # the level-up, the scene's transition, the first line typed
    printf 'tick 230\ntick 30\ntick 70\nscreenshot %s/scene_%s.png\n' "$out" "$name"
    lines 12
    printf 'tick 20\nscreenshot %s/choice_%s.png\n' "$out" "$name"
  } | run
done

# Endings by the counters (cu, pa) of a finished play-through.
ends=("6 0" "4 0" "5 0" "1 4" "0 6" "3 0" "2 0" "0 0" "1 0")
for k in $(seq 1 9); do
  read -r cu pa <<<"${ends[$((k - 1))]}"
  {
    levelup 6 400 16 14
    printf 'set cu %s\nset pa %s\nset co %s\n' "$cu" "$pa" $((6 - cu - pa))
    printf 'tick 230\ntick 30\ntick 70\nscreenshot %s/end%s.png\n' "$out" "$k"
  } | run
done

# The epilogue follows the ending that completes the nine.
{
  levelup 6 400 16 14
  printf 'set cu 6\nset pa 0\nset co 0\nset endn 8\n'
  printf 'tick 230\ntick 30\n'
  lines 3
  printf 'tick 40\n'
  lines 3
  printf 'tick 100\ndown 20 320\nup 20 320\ntick 30\ntick 70\nscreenshot %s/ending2.png\n' "$out"
  lines 12
  printf 'tick 20\nscreenshot %s/choice_ending2.png\n' "$out"
} | run

if command -v montage >/dev/null; then
  (cd "$out" && montage scene_*.png -tile 8x2 -geometry 240x360+4+4 sheet_scenes.png &&
    montage choice_??_*.png -tile 8x2 -geometry 240x360+4+4 sheet_choices.png &&
    montage op.png end?.png ending2.png -tile 6x2 -geometry 240x360+4+4 sheet_others.png)
fi
echo "shots in $out"
