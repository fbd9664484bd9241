#!/usr/bin/env python3
"""Every character of every text in assets/ has a glyph in the game's fonts: the desktop's
whole fonts (as assets/config/fonts.json finds them) and the browser build's two cuts.

    check_fonts.py SOURCE [BUILD_WEB]

The browser's first pack holds the fonts cut to what can be drawn before the whole cut has
arrived: every text of the screens that do not wait for the whole cut's pack (make_page's
plan) and ASCII, and in the UI texts' font the UI texts (the simulated ads' notes, the
page's notices). Each font's whole cut must hold every text that can be drawn in it
(make_page's drawn_texts: a layout's texts in their fields' fonts, the data files' by the
fields that show them, in both fonts where that is not known). Each glyph of the first cut
must draw as the whole cut's does (outline and advance), so that a text drawn before the
whole cut came looks the same after.

A missing glyph is a blank where a character should be; exit 1 lists each one with the
file that uses it. The texts the game never draws are left out (make_page.NOT_DRAWN): the
share text and the settings handed to the system (config/settings.json), the addresses
(config/links.json), and the phrase marks (text/phrases.json), whose texts are those of the
other files. Needs fontTools (Debian's python3-fonttools).
"""
import json
import sys
from pathlib import Path

from fontTools.pens.recordingPen import RecordingPen
from fontTools.ttLib import TTFont

import make_page
from game_data import game_fonts, strings


def used_characters(assets):
    """Character -> the first data file whose texts use it (the files' string values)."""
    used = {}
    for p in sorted(Path(assets).rglob("*.json")):
        if p.relative_to(assets).as_posix() in make_page.NOT_DRAWN:
            continue
        for t in strings(json.loads(p.read_text(encoding="utf-8"))):
            add(used, t, p.relative_to(Path(assets).parent).as_posix())
    return used


def drawn_characters(assets, fonts):
    """Font name -> (character -> the first file whose texts drawn in that font use it, or
    ASCII: the numbers the game writes)."""
    used = {name: {} for name in fonts}
    for drawn, t, where in make_page.drawn_texts(assets, fonts):
        for name in drawn:
            add(used[name], t, where)
    for chars in used.values():
        add(chars, "".join(chr(c) for c in range(0x21, 0x7F)), "ASCII")
        add_ellipsis_dot(chars)
    return used


def add(used, text, where):
    for c in text:
        if c >= " " and not c.isspace():
            used.setdefault(c, where)


def early_characters(source, ui):
    """Character -> where it is drawn from, for what the browser may draw before the whole
    cut is in: the texts of every screen whose packs do not include the whole cut's and
    ASCII, and in the UI texts' font (`ui`) the UI texts."""
    cfg = json.loads((source / "platform/web/packs.json").read_text(encoding="utf-8"))
    fonts_pack = cfg["fonts"]["pack"]
    _packs, _where, needs = make_page.plan_packs(source, set())
    texts = make_page.screen_texts(source / "assets")
    used = {}
    for screen, need in sorted(needs.items()):
        if fonts_pack not in need:
            for t in sorted(texts[screen]):
                add(used, t, f"the screen '{screen}'")
    add(used, "".join(chr(c) for c in range(0x21, 0x7F)), "ASCII")
    if ui:
        for t in strings(json.loads((source / "assets/config/strings.json").read_text(encoding="utf-8"))):
            add(used, t, "assets/config/strings.json")
    add_ellipsis_dot(used)
    return used


def add_ellipsis_dot(used):
    # the renderer raises an ellipsis to the katakana middle dot's height
    for c in "…‥":
        if c in used:
            add(used, "・", f"the height of {c!r} ({used[c]})")


def missing(font, used):
    cmap = TTFont(font).getBestCmap()
    return sorted((c, where) for c, where in used.items() if ord(c) not in cmap)


def drawn_otherwise(first, whole):
    """The characters of the first cut whose glyph draws otherwise in the whole cut (another
    outline or advance), or that the whole cut lacks."""
    a, b = TTFont(first), TTFont(whole)
    ca, cb = a.getBestCmap(), b.getBestCmap()
    ga, gb = a.getGlyphSet(), b.getGlyphSet()
    out = []
    for code, name in sorted(ca.items()):
        other = cb.get(code)
        if other is None:
            out.append(chr(code))
            continue
        pa, pb = RecordingPen(), RecordingPen()
        ga[name].draw(pa)
        gb[other].draw(pb)
        if pa.value != pb.value or a["hmtx"][name][0] != b["hmtx"][other][0]:
            out.append(chr(code))
    return out


def problems(source, build=None):
    """The lines that say what is wrong; none when every drawn character has its glyph."""
    source = Path(source)
    used = used_characters(source / "assets")
    desktop = game_fonts(source / "assets", "check_fonts")
    checks = [("desktop", name, path, used) for name, path in desktop.items()]
    if build is not None:
        stage = Path(build) / "web-stage"
        whole = {n: stage / "fonts-whole" / p.name for n, p in desktop.items()}
        first = {n: stage / "core/fonts" / p.name for n, p in desktop.items()}
        in_font = drawn_characters(source / "assets", desktop)
        checks += [("browser whole cut", n, p, in_font[n]) for n, p in whole.items()]
        checks += [("browser first cut", n, p, early_characters(source, n == make_page.UI_FONT))
                   for n, p in first.items()]
    bad = []
    for label, name, path, chars in checks:
        for c, where in missing(path, chars):
            bad.append(f"{label} {name} ({path.name}): U+{ord(c):04X} {c!r} ({where})")
    if build is not None:
        for name in desktop:
            for c in drawn_otherwise(first[name], whole[name]):
                bad.append(f"browser first cut {name}: U+{ord(c):04X} {c!r} draws otherwise than in the whole cut")
    return bad


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    bad = problems(sys.argv[1], sys.argv[2] if len(sys.argv) == 3 else None)
    if bad:
        print("check_fonts: characters without a glyph:", *bad, sep="\n  ")
        sys.exit(1)
    print("check_fonts: every drawn character is in the desktop's fonts" +
          (" and in the browser's cuts that draw it" if len(sys.argv) == 3 else ""))


if __name__ == "__main__":
    main()
