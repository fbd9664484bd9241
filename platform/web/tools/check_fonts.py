#!/usr/bin/env python3
"""Every character of every text in assets/ has a glyph in the game's fonts: the desktop's
whole fonts (as assets/config/fonts.json finds them) and the browser build's fonts, cut
down to the game's characters at build time.

    check_fonts.py SOURCE [BUILD_WEB]

A missing glyph is a blank where a character should be; exit 1 lists each one with the
file that uses it. The texts the game never draws are left out: the share text and the
settings handed to the system (config/settings.json), the addresses (config/links.json),
and the phrase marks (text/phrases.json), whose texts are those of the other files.
Needs fontTools (Debian's python3-fonttools).
"""
import json
import sys
from pathlib import Path

from fontTools.ttLib import TTFont

from game_data import game_fonts, strings


# text/phrases.json holds the phrase marks of every other file's texts (the share text
# among them), so its texts are checked where they come from.
NOT_DRAWN = {"config/settings.json", "config/links.json", "text/phrases.json"}


def used_characters(assets):
    """Character -> the first data file whose texts use it (the files' string values)."""
    used = {}
    for p in sorted(Path(assets).rglob("*.json")):
        if p.relative_to(assets).as_posix() in NOT_DRAWN:
            continue
        for t in strings(json.loads(p.read_text(encoding="utf-8"))):
            for c in t:
                if c >= " " and not c.isspace():
                    used.setdefault(c, p.relative_to(Path(assets).parent).as_posix())
    return used


def missing(font, used):
    cmap = TTFont(font).getBestCmap()
    return sorted((c, where) for c, where in used.items() if ord(c) not in cmap)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    source = Path(sys.argv[1])
    used = used_characters(source / "assets")
    sets = {"desktop": game_fonts(source / "assets", "check_fonts")}
    if len(sys.argv) == 3:
        cut = Path(sys.argv[2]) / "web-stage/core/fonts"
        sets["browser"] = {n: cut / p.name for n, p in sets["desktop"].items()}
    bad = []
    for label, fonts in sets.items():
        for name, path in fonts.items():
            for c, where in missing(path, used):
                bad.append(f"{label} {name} ({path.name}): U+{ord(c):04X} {c!r} ({where})")
    if bad:
        print("check_fonts: characters without a glyph:", *bad, sep="\n  ")
        sys.exit(1)
    print(f"check_fonts: {len(used)} characters, every one in " +
          ", ".join(f"{label} {name}" for label, fonts in sets.items() for name in fonts))


if __name__ == "__main__":
    main()
