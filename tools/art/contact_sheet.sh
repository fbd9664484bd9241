#!/usr/bin/env bash
# Contact sheets of every rendered picture, for looking over the art at a glance.
#
#   bash tools/art/contact_sheet.sh [BUILD_DIR]      (default: build)
#
# Reads the 1x PNGs under BUILD_DIR/assets/art/<group>/ (the @2x and @4x copies are skipped)
# and writes labelled sheets to BUILD_DIR/contact/:
#   <group>_<n>.png   every group, a few dozen pictures per sheet, big pictures shrunk
#   chara_<n>.png     the character: one row per look (m1, m2, ...), its poses and faces
#                     (and any other picture of that look) side by side, a few looks per sheet
#   looks.png         every look's smiling portrait, m1..m25, to see her grow up
#   ages.png          every look at every age side by side: a row each of her child looks
#                     (levels 0-2), teen looks (levels 3-5) and adult futures
#   growing.png       every look's box sprite at its own size, bottoms aligned: her height
#   endings.png       the nine ending scenes: each place with her portrait over it
#   stills.png        the nine full-figure ending stills
#   sound.png         waveform and spectrogram of every track and effect (tools/sound/sound_sheet.py)
# Every sheet is tried; if any fails (or lacks some of its pictures: the looks, the ages,
# the ending scenes and the stills must all be there) the script names it and exits 1.
set -euo pipefail

BUILD=${1:-build}
ART="$BUILD/assets/art"
OUT="$BUILD/contact"
PER_SHEET=${PER_SHEET:-24}   # pictures per sheet for ordinary groups
LOOKS_PER_SHEET=${LOOKS_PER_SHEET:-4}
CELL=${CELL:-200x300}        # largest cell; smaller pictures keep their own size
BG='#bdb3aa'

command -v montage >/dev/null && command -v convert >/dev/null ||
  { echo "contact_sheet: ImageMagick (montage, convert) is needed" >&2; exit 1; }
[ -d "$ART" ] || { echo "contact_sheet: no rendered art in $ART (build the game first)" >&2; exit 1; }

# ImageMagick's default font (a Ghostscript face) is often not installed: name a font file
# ourselves, the game's own lettering (fonts-mplus) when fontconfig finds it.
FONT=${FONT:-}
[ -z "$FONT" ] || [ -f "$FONT" ] || { echo "contact_sheet: no font file $FONT" >&2; exit 1; }
if [ -z "$FONT" ] && command -v fc-match >/dev/null; then
  FONT=$(fc-match -f '%{file}' 'M PLUS 1:weight=bold' 2>/dev/null || true)
fi
for f in "$FONT" /usr/share/fonts/opentype/mplus/Mplus1-Bold.otf /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf; do
  if [ -n "$f" ] && [ -f "$f" ]; then FONT=$f; break; fi
  FONT=
done
[ -n "$FONT" ] || { echo "contact_sheet: no font file found (install fonts-mplus)" >&2; exit 1; }

mkdir -p "$OUT"
rm -f "$OUT"/*.png
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

count=0
failed=()
step() {  # step NAME COMMAND...: one sheet; a failure is named at the end and fails the script
  local name=$1; shift
  if "$@"; then
    count=$((count + 1))
  else
    failed+=("$name")
    echo "contact_sheet: $name failed" >&2
  fi
}

sheet() {  # sheet OUTFILE TITLE TILE FILE...
  local outfile=$1 title=$2 tile=$3; shift 3
  local args=()
  local f name
  for f in "$@"; do
    name=$(basename "$f" .png)
    args+=(-label "$name" "$f")
  done
  montage -font "$FONT" -background "$BG" -fill '#3b2f2a' -pointsize 13 -title "$title" \
    "${args[@]}" -tile "$tile" -geometry "${CELL}>+8+8" "$outfile"
}

step sound.png env FONT="$FONT" python3 "$(dirname "$0")/../sound/sound_sheet.py" "$BUILD"  # every track and effect
for dir in "$ART"/*/; do
  [ -d "$dir" ] || continue
  group=$(basename "$dir")
  mapfile -t files < <(find "$dir" -maxdepth 1 -name '*.png' ! -name '*@2x.png' ! -name '*@4x.png' | sort -V)
  [ "${#files[@]}" -gt 0 ] || continue

  if [ "$group" = chara ]; then
    # one row per look: the look is the mN part of the name (m3_lm1, portrait_m3 -> m3)
    declare -A by_look=()
    for f in "${files[@]}"; do
      b=$(basename "$f" .png)
      look=$(grep -oE '(^|_)m[0-9]+(_|$)' <<<"$b" | head -1 | tr -d _ || true)
      [ -n "$look" ] || look=${b%%_*}
      by_look[$look]+="$f"$'\n'
    done
    mapfile -t looks < <(printf '%s\n' "${!by_look[@]}" | sort -V)
    n=0; page=1; rows=()
    for look in "${looks[@]}"; do
      mapfile -t poses < <(printf '%s' "${by_look[$look]}" | sort -V)
      row="$TMP/row_${look}.png"
      sheet "$row" "$look" "${#poses[@]}x1" "${poses[@]}" || { failed+=("chara row $look"); continue; }
      rows+=("$row")
      n=$((n + 1))
      if [ "$n" -eq "$LOOKS_PER_SHEET" ]; then
        step "chara_${page}.png" montage -background "$BG" "${rows[@]}" -tile 1x -geometry +0+4 "$OUT/chara_${page}.png"
        page=$((page + 1)); n=0; rows=()
      fi
    done
    if [ "${#rows[@]}" -gt 0 ]; then
      step "chara_${page}.png" montage -background "$BG" "${rows[@]}" -tile 1x -geometry +0+4 "$OUT/chara_${page}.png"
    fi
    unset by_look
    continue
  fi

  total=${#files[@]}
  pages=$(( (total + PER_SHEET - 1) / PER_SHEET ))
  for ((p = 0; p < pages; p++)); do
    chunk=("${files[@]:p*PER_SHEET:PER_SHEET}")
    step "${group}_$((p + 1)).png" sheet "$OUT/${group}_$((p + 1)).png" "$group ($((p + 1))/$pages)" 6x "${chunk[@]}"
  done
done

# the whole growing-up row at a glance: every look's smiling portrait, m1..m25 in order
mapfile -t row < <(find "$ART/chara" -maxdepth 1 -name 'portrait_m*_smile.png' 2>/dev/null | sort -V)
if [ "${#row[@]}" -eq 25 ]; then
  step looks.png sheet "$OUT/looks.png" "looks m1..m25 (smile)" 9x "${row[@]}"
else
  failed+=("looks.png (${#row[@]} of 25 portraits rendered)")
fi

# her three ages side by side: one row per age, every look of that age
ages() {
  local rows=() age first last k files
  for age in "child 1 7" "teen 8 16" "adult 17 25"; do
    read -r age first last <<<"$age"
    files=()
    for ((k = first; k <= last; k++)); do files+=("$ART/chara/portrait_m${k}_smile.png"); done
    sheet "$TMP/age_$age.png" "$age: m$first..m$last" "$((last - first + 1))x1" "${files[@]}" || return 1
    rows+=("$TMP/age_$age.png")
  done
  montage -background "$BG" "${rows[@]}" -tile 1x -geometry +0+6 "$OUT/ages.png"
}
step ages.png ages

# how tall she stands in her box: every look's sprite at its own size, bottoms aligned
growing() {
  local files=() k
  for ((k = 1; k <= 25; k++)); do files+=(-label "m$k" "$ART/chara/m${k}_ls.png"); done
  montage -font "$FONT" -background "$BG" -fill '#3b2f2a' -pointsize 13 -title "her height, m1..m25" \
    "${files[@]}" -tile 25x1 -gravity south -geometry +4+8 "$OUT/growing.png"
}
step growing.png growing

# the nine ending pictures as the ending scenes show them: the place with her portrait over it
# (the portrait's anchor, its bottom centre, at 320, 700 as the ending layouts place it)
ends=()
for k in 1 2 3 4 5 6 7 8 9; do
  place="$ART/scene/end$k.png" her="$ART/chara/portrait_m$((16 + k))_smile.png"
  if [ ! -f "$place" ] || [ ! -f "$her" ]; then
    failed+=("endings.png end$k (a picture is not rendered)")
    continue
  fi
  if convert "$place" "$her" -geometry +120+180 -composite "$TMP/end$k.png"; then
    ends+=("$TMP/end$k.png")
  else
    failed+=("endings.png end$k")
  fi
done
if [ "${#ends[@]}" -eq 9 ]; then
  step endings.png sheet "$OUT/endings.png" "ending scenes end1..end9" 5x "${ends[@]}"
fi

# the nine full-figure ending stills, the album's pictures of the endings
mapfile -t st < <(find "$ART/still" -maxdepth 1 -name 'end[1-9].png' 2>/dev/null | sort -V)
if [ "${#st[@]}" -eq 9 ]; then
  step stills.png sheet "$OUT/stills.png" "ending stills end1..end9" 5x "${st[@]}"
else
  failed+=("stills.png (${#st[@]} of 9 stills rendered)")
fi

echo "contact_sheet: wrote $count sheets to $OUT"
if [ "${#failed[@]}" -gt 0 ]; then
  printf 'contact_sheet: failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
