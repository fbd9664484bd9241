#!/usr/bin/env python3
"""Makes the browser build's page in the build folder, beside pomrin2.js/.wasm:

  pack-NAME.data/.js  the packs (Emscripten's file packager): pack-start with the data
                      files, fonts, effect sounds and the opening's pictures; the others
                      by where the player is (platform/web/packs.json), and pack-music
  index.html, app.js, style.css, title.webp, manifest.webmanifest, icons/, sw.js
  NAME.gz, NAME.br    pre-compressed copies of the files that shrink

Pictures are the stage-scale set in WebP, held to the PNGs by check_pictures.py; those the
game zooms come at @2x (plan_zoomed); the margins above and below the stage and the wipes
around it come as their middle and their sides (plan_pieces). The fonts
are cut down when fontTools is there: in the first pack to ASCII and the characters the
first screens can draw, in the pack packs.json names in 'fonts' each to the characters of
the game's texts that can be drawn in it (make_fonts, drawn_texts). sw.js
is stamped with a hash of every file it caches, so a new build is a new version of the
cached game. Packs are remade only when their inputs changed.
"""
import argparse
import fnmatch
import gzip
import hashlib
import html
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from game_data import game_fonts, strings


def digest_tree(paths):
    h = hashlib.sha256()
    for p in sorted(paths):
        st = p.stat()
        h.update(f"{p}:{st.st_size}:{st.st_mtime_ns}\n".encode())
    return h.hexdigest()


def files_under(d):
    return [p for p in Path(d).rglob("*") if p.is_file()]


def pack(packager, out_dir, name, mounts, inputs, stamp_dir):
    """Runs Emscripten's file packager for one data package, unless its inputs are as before."""
    key = digest_tree(inputs) + json.dumps(mounts)
    stamp = stamp_dir / f"{name}.stamp"
    data, js = out_dir / f"{name}.data", out_dir / f"{name}.js"
    if stamp.exists() and stamp.read_text() == key and data.exists() and js.exists():
        return
    args = [sys.executable, packager, str(data), "--js-output=" + str(js), "--no-node"]
    for src, dst in mounts:
        args += ["--preload", f"{src}@{dst}"]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    stamp.write_text(key)


def share_loader(js):
    """The file packager's loader of a pack, cut to one line: its .data and the place of each
    file in it, for the page's pomrinPack (app.js), which writes them into the file system as
    the packager's own loader does, a few at a time. The loader's code, the same in every
    pack, comes once with the page instead of with each pack (1.3 kB a pack as sent)."""
    text = js.read_text(encoding="utf-8")
    if text.startswith("pomrinPack("):
        return
    m = re.search(r"loadPackage\((\{\"files\".*\})\);", text)
    remote = re.search(r"var REMOTE_PACKAGE_BASE = '([^']+)';", text)
    if not m or not remote:
        raise SystemExit(f"web page: {js}: no file list where the file packager writes it")
    files = [[f["filename"], f["start"], f["end"]] for f in json.loads(m.group(1))["files"]]
    js.write_text(f"pomrinPack({json.dumps(remote.group(1))}, {json.dumps(files, separators=(',', ':'))});\n",
                  encoding="utf-8")


def ascii_characters():
    """The printable ASCII characters: the numbers and names the game writes."""
    return set(chr(c) for c in range(0x20, 0x7F))


# The font the UI texts (assets/config/strings.json) are drawn in: the program draws the
# simulated ads' notes in it, the page its notices (app.js).
UI_FONT = "bold"

# The data files the game never draws a text of: the settings handed to the system (the
# share text) and the addresses, and the phrase marks, whose texts are the other files'.
NOT_DRAWN = {"config/settings.json", "config/links.json", "text/phrases.json"}

# Where the program draws the texts of the data files under assets/: by file (a pattern)
# and top-level key, the text fields that show them ((symbol or class, field name): the
# font is the one the layout gives the field) or the font itself. A string of a file or
# key named nowhere here (nor in NOT_DRAWN) may be drawn in either font, so it goes in
# both; a layout's texts are its text fields' values, each in its field's font.
DRAWN_IN = [
    # the story clips' lines in the dialogue box, their choices on the choice buttons
    ("story/*.json", "before|cu|pa|co|cu_after|lines|first|second", [("DialogueBox", "myField")]),
    ("story/*.json", "choices", [("cubtnMc", "caption"), ("pabtnMc", "caption"), ("cobtnMc", "caption"),
                                 ("EpilogueChoiceCuButton", "caption"), ("EpilogueChoicePaButton", "caption")]),
    # the album: the viewer's caption under a picture, the lines of an ending's details
    ("text/picture_titles.json", "caption|titles", [("PictureViewer", "caption")]),
    ("story/futures.json", "futures", [("AlbumDetails", "about")]),
    # the transfer code window: the code field's placeholder, the message under it
    ("config/transfer.json", "placeholder", [("TransferPanel", "codeText")]),
    ("config/transfer.json", "showHint|copied|copyFailed|confirm|done|notStored|errors",
     [("TransferPanel", "msgText")]),
    # the UI texts: the simulated ads' notes and the page's notices
    ("config/strings.json", "strings", [UI_FONT]),
]


def field_fonts(syms, who, field):
    """The fonts of the text fields named `field` in the symbols named `who` or of the
    class `who`; none found stops the build (DRAWN_IN has to follow the layouts)."""
    fonts = {c["text"].get("font", "regular")
             for name, s in syms.items() if who in (name, s.get("class"))
             for c in s.get("children", []) if c.get("name") == field and isinstance(c.get("text"), dict)}
    if not fonts:
        raise SystemExit(f"web page: no text field '{field}' in a symbol or class '{who}' of the layouts "
                         "(make_page.DRAWN_IN)")
    return fonts


def drawn_texts(assets, fonts):
    """Every text of the data files under `assets` the game can draw, as (the names of the
    fonts of `fonts` it can be drawn in, text, the file): the layouts' texts in their
    fields' fonts, the others by DRAWN_IN, in every font where it names none."""
    assets = Path(assets)
    syms = layout_symbols(assets)
    every = frozenset(fonts)
    out = []
    for name, s in syms.items():
        for c in s.get("children", []):
            t = c.get("text")
            if isinstance(t, dict) and t.get("value"):
                out.append((frozenset({t.get("font", "regular")}) & every, t["value"], f"the layout's {name}"))
    for p in sorted(assets.rglob("*.json")):
        rel = p.relative_to(assets).as_posix()
        if rel in NOT_DRAWN or rel.startswith("layout/"):
            continue
        doc = json.loads(p.read_text(encoding="utf-8"))
        where = p.relative_to(assets.parent).as_posix()
        for key, value in (doc.items() if isinstance(doc, dict) else [("", doc)]):
            drawn = set()
            known = False
            for pattern, key_pattern, shown in DRAWN_IN:
                if fnmatch.fnmatchcase(rel, pattern) and re.fullmatch(key_pattern, key):
                    known = True
                    for s in shown:
                        drawn |= {s} if isinstance(s, str) else field_fonts(syms, *s)
            for t in strings(value):
                out.append((frozenset(drawn) & every if known else every, t, where))
    return out


def code_characters(source):
    """The characters of the program's sources: a text written in the code (none should
    be: the game's texts are data) is drawn in either font."""
    chars = set()
    for folder in ("app", "shell", "growth", "story", "collection", "settings", "outside", "platform", "engine"):
        for p in (Path(source) / folder).rglob("*.[ch]*"):
            if p.suffix in (".cpp", ".h"):
                chars |= set(p.read_text(encoding="utf-8"))
    return chars


def whole_characters(source, fonts):
    """Font name -> the characters its whole cut holds: ASCII (the numbers and names the
    game writes; it draws no text a player types but a transfer code), the characters of
    the code, what its first cut holds (the whole cut takes its place) and every text that
    can be drawn in it (drawn_texts)."""
    early = early_characters(source, fonts)
    base = ascii_characters() | code_characters(source)
    texts = drawn_texts(Path(source) / "assets", fonts)
    out = {}
    for name in fonts:
        chars = base | set(early[name])
        for drawn, t, _where in texts:
            if name in drawn:
                chars |= set(t)
        out[name] = "".join(sorted(c for c in with_ellipsis_mark(chars) if c >= " "))
    return out


def early_characters(source, fonts):
    """Font name -> the characters its first pack's cut holds: what can be drawn before the
    pack of the whole fonts is in. ASCII and every string of the layouts that the first
    pack's screens reach (see screen_texts), and in the UI texts' font every text of the UI
    text table."""
    assets = Path(source) / "assets"
    cfg = json.loads((Path(source) / "platform/web/packs.json").read_text(encoding="utf-8"))
    chars = ascii_characters()
    texts = screen_texts(assets)
    for screen in cfg["packs"][0]["screens"]:
        for t in texts[screen]:
            chars |= set(t)
    ui = set()
    for t in strings(json.loads((assets / "config/strings.json").read_text(encoding="utf-8"))):
        ui |= set(t)
    return {name: "".join(sorted(c for c in with_ellipsis_mark(chars | (ui if name == UI_FONT else set()))
                                 if c >= " "))
            for name in fonts}


def with_ellipsis_mark(chars):
    """chars, and the katakana middle dot where they hold an ellipsis: the renderer raises an
    ellipsis to the dot's height, so that a cut without the dot would draw it lower."""
    return chars | {"・"} if chars & {"…", "‥"} else chars


# How the fonts are cut: without the hints (a phone draws the stage's text at two to three
# pixels to a stage unit, where FreeType's outlines need no hinting; a fifth of each
# font's bytes) and without the tables the browser build's renderer never reads: the
# layout tables (its SDL_ttf shapes no text: no HarfBuzz) and the vertical metrics (no
# text is set vertically). Without subroutines the font is larger but packs smaller (the
# packs are sent compressed).
FONT_CUT = ["--no-hinting", "--layout-features=", "--desubroutinize",
            "--drop-tables+=GDEF,GPOS,GSUB,vhea,vmtx,VORG"]


def make_fonts(source, early, whole, stamp_dir, fonts):
    """The fonts twice: cut to the first screens' characters into `early` (the first
    pack's) and each to the characters of every text that can be drawn in it into `whole`
    (the pack packs.json names in 'fonts'). Without fontTools both are the whole font
    files."""
    cut_fonts(early_characters(source, fonts), early, stamp_dir, fonts, "early")
    cut_fonts(whole_characters(source, fonts), whole, stamp_dir, fonts, "whole")


def cut_fonts(texts, out, stamp_dir, fonts, cut):
    """Each font of `fonts` (name -> file) cut to its characters in `texts` (name -> text)
    into `out`, unless it was from the same characters and fonts."""
    out.mkdir(parents=True, exist_ok=True)
    # Debian's fontTools belongs to Debian's Python, which need not be the one running this.
    python = None
    for candidate in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([candidate, "-c", "import fontTools.subset"],
                          capture_output=True).returncode == 0:
            python = candidate
            break
    if python is None:
        print("web page: fontTools is missing; the fonts go in whole", file=sys.stderr)
    key = hashlib.sha256(json.dumps(texts, sort_keys=True).encode()).hexdigest()
    key += " ".join(FONT_CUT) if python else " whole"
    stamp = stamp_dir / f"fonts-{cut}.stamp"
    key += json.dumps({n: str(p) for n, p in fonts.items()})
    if stamp.exists() and stamp.read_text() == key and all((out / p.name).exists() for p in fonts.values()):
        return
    for name, src in fonts.items():
        dst = out / src.name
        if python:
            chars = stamp_dir / f"chars-{cut}-{name}.txt"
            chars.write_text(texts[name], encoding="utf-8")
            subprocess.run([python, "-m", "fontTools.subset", str(src), "--text-file=" + str(chars),
                            "--output-file=" + str(dst), *FONT_CUT], check=True)
        else:
            shutil.copyfile(src, dst)
    stamp.write_text(key)


# Where the browser's file system holds the whole cut fonts (fonts.json's first folder).
WHOLE_FONTS = "/game/fonts/whole"


def make_icons(source, rsvg, icons, stamp_dir):
    """The home-screen icons: her portrait on the game's pink, square (and a maskable one
    with room around it for the system's mask), in 256 colours."""
    svg = (Path(source) / "assets/art/svg/chara/portrait_m1.svg").read_text(encoding="utf-8")
    inner = re.sub(r"^<svg[^>]*>|</svg>\s*$", "", svg.strip())
    key = hashlib.sha256(svg.encode()).hexdigest() + " 256 colours"
    stamp = stamp_dir / "icons.stamp"
    if stamp.exists() and stamp.read_text() == key:
        return
    icons.mkdir(parents=True, exist_ok=True)

    def square(scale, name, size):
        # The portrait is 400 x 520; show her head and shoulders in a 520 square.
        w = 520
        k = scale
        tx = (w - 400 * k) / 2
        ty = (w - 520 * k) / 2 + 30 * k
        doc = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{w}" viewBox="0 0 {w} {w}">'
               f'<rect width="{w}" height="{w}" fill="#ffd6e6"/>'
               f'<circle cx="{w/2}" cy="{w/2}" r="{w*0.46}" fill="#fff3f7"/>'
               f'<g transform="translate({tx} {ty}) scale({k})">{inner}</g></svg>')
        tmp = stamp_dir / f"{name}.svg"
        tmp.write_text(doc, encoding="utf-8")
        subprocess.run([rsvg, "-w", str(size), "-h", str(size), "-o", str(tmp.with_suffix(".png")), str(tmp)],
                       check=True)
        # 256 colours are all a flat-coloured portrait on one pink has (a third of the bytes;
        # the icons are part of the offline copy)
        subprocess.run(["convert", str(tmp.with_suffix(".png")), "-colors", "256",
                        "-define", "png:exclude-chunks=date,time", "PNG8:" + str(icons / f"{name}.png")],
                       check=True)

    square(1.0, "icon-192", 192)
    square(1.0, "icon-512", 512)
    square(1.0, "apple-touch-icon", 180)
    square(0.78, "maskable-512", 512)
    stamp.write_text(key)


def layout_symbols(assets):
    """Every symbol of the layouts, with the children other files add to it ('extend')."""
    syms, extends = {}, []
    for f in sorted(Path(assets, "layout").glob("*.json")):
        d = json.loads(f.read_text(encoding="utf-8"))
        for k, v in d.get("symbols", {}).items():
            syms[k] = json.loads(json.dumps(v))
        extends += list(d.get("extend", {}).items())
    for k, v in extends:
        syms.setdefault(k, {}).setdefault("children", []).extend(v.get("children", []))
    return syms


def screen_strings(assets, keep):
    """For every screen (root clip label; "" is start-up) the strings that `keep` accepts
    among those its clips' layouts hold: the root clip's children on the screen's frame, and
    every symbol reached from them through children, frames and the tables of names."""
    syms = layout_symbols(assets)
    memo = {}

    def closure(sym):
        if sym not in memo:
            memo[sym] = set()
            out = set()
            for t in strings(syms[sym]):
                if keep(t):
                    out.add(t)
                if t in syms and t != sym:
                    out |= closure(t)
            memo[sym] = out
        return memo[sym]

    root = syms["MainTimeline"]
    out = {}
    for label, frame in [("", 1)] + list(root["labels"].items()):
        found = set()
        for c in root.get("children", []):
            a, b = c.get("frames", [1, 1 << 30])
            if a <= frame <= b:
                for t in strings(c):
                    if keep(t):
                        found.add(t)
                    if t in syms:
                        found |= closure(t)
        out[label] = found
    return out


def screen_texts(assets):
    """For every screen every string its clips' layouts hold. The layouts' texts a screen
    can draw are among them (the rest are picture, symbol and class names); the story's
    lines, which the code sets, are not (the first pack's screens show none)."""
    return screen_strings(assets, lambda t: True)


def screen_pictures(assets, names):
    """For every screen the pictures (of `names`) its clips can show."""
    return screen_strings(assets, lambda t: t in names)


def plan_packs(source, names):
    """Which pictures go in which pack, and which packs each screen needs (see packs.json)."""
    cfg = json.loads((Path(source) / "platform/web/packs.json").read_text(encoding="utf-8"))
    shown = screen_pictures(Path(source) / "assets", names)
    packs = [p["name"] for p in cfg["packs"]]
    claims = {}  # screen -> pictures, in pack order
    for p in cfg["packs"]:
        extra = {n for n in names for pre in p.get("pictures", []) if n.startswith(pre)}
        extra |= {n for n in names for look in p.get("looks", [])
                  if n == f"chara/portrait_m{look}" or n.startswith(f"chara/portrait_m{look}_")}
        for screen in p["screens"]:
            if screen not in shown:
                raise SystemExit(f"packs.json: pack '{p['name']}': no screen '{screen}' on the root clip")
            claims[screen] = shown[screen] | extra
    missing = set(shown) - set(claims)
    if missing:
        raise SystemExit(f"packs.json: screens in no pack: {sorted(missing)}")
    where = {}
    for p in cfg["packs"]:
        for screen in p["screens"]:
            for n in sorted(claims[screen]):
                where.setdefault(n, p["name"])
    for n in names:
        where.setdefault(n, cfg["rest"])
    # The side margins (only a screen wider than the stage shows them) go into their own
    # pack, which the page fetches only for such a screen; the first pack keeps its own, so
    # that a wide screen's title is whole from the start.
    wide = cfg.get("wide")
    if wide:
        for n in names:
            if where[n] != packs[0] and any(re.fullmatch(w, n) for w in wide["pictures"]):
                where[n] = wide["name"]
        packs.append(wide["name"])
    # The first pack's fonts hold only the characters of its own screens: every other
    # screen waits for the pack of the whole fonts too.
    fonts = cfg.get("fonts", {}).get("pack")
    if fonts is not None and fonts not in packs[1:]:
        raise SystemExit(f"packs.json: 'fonts' names '{fonts}', which is no pack after the first")
    first = set(cfg["packs"][0]["screens"])
    needs = {}
    for screen, pics in claims.items():
        need = {where[n] for n in pics if not wide or where[n] != wide["name"]} | {packs[0]}
        if fonts and screen not in first:
            need.add(fonts)
        needs[screen] = sorted(need, key=packs.index)
    return packs, where, needs


def zoomed_names(source):
    """The pictures the game draws larger than their own size, as assets/art/zoomed.txt
    names them (a * stands for any part of a name), as one regular expression."""
    lines = (Path(source) / "assets/art/zoomed.txt").read_text(encoding="utf-8").splitlines()
    pats = [ln.strip() for ln in lines if ln.strip() and not ln.startswith("#")]
    return re.compile("|".join(re.escape(p).replace(r"\*", "[^/]*") for p in pats))


def layout_zooms(assets):
    """The largest scale the layouts draw each picture at: its placement's scale or its
    tweens' largest, times the largest of the symbols around it, over every place it is
    placed (the scales the game sets in code are not in it)."""
    syms = layout_symbols(assets)

    def own(c):
        s = c.get("scale", 1)
        z = max(abs(c.get("scaleX", s)), abs(c.get("scaleY", s)))
        for k in c.get("keys", []):
            for f in ("scale", "scaleX", "scaleY"):
                z = max(z, abs(k.get(f, 0)))
        return z

    zoom = {}
    changed = True
    while changed:
        changed = False
        for name, d in syms.items():
            outer = zoom.get(name, 1.0)
            for c in d.get("children", []):
                if "symbol" in c and outer * own(c) > zoom.get(c["symbol"], 1.0) + 1e-9:
                    zoom[c["symbol"]] = outer * own(c)
                    changed = True
    out = {}
    for name, d in syms.items():
        for c in d.get("children", []):
            if "picture" in c:
                out[c["picture"]] = max(out.get(c["picture"], 0), zoom.get(name, 1.0) * own(c))
    return out


# A picture drawn more than this many times its size (the renderer's step to the next set)
# shows coarser from its 1x than the rest of the stage does.
ZOOM_STEP = 1.25


def plan_zoomed(source, art, names, where):
    """The zoomed pictures' @2x renderings for the browser: a phone has about two pixels
    to a stage unit, so a picture zoomed two or three times and drawn from its 1x rendering
    shows each of its pixels twice as large as the rest of the stage does. Those that
    assets/art/zoomed.txt names and the game draws more than ZOOM_STEP times their size
    (the layouts' scales, or packs.json's 'zoomed' 'code' for the scales the game sets in
    code) come at @2x, each in the pack of the screen that zooms it: the pack of its 1x,
    or the one 'zoomed' 'packs' names for it (the ending screen's futures, whose 1x the
    growth screen shows). Where the @2x is in the 1x's own pack, the 1x is left out: the
    renderer draws the @2x at its stage size where the picture is not zoomed (on a phone
    that is the set it wants anyway; on a screen of one pixel to a unit, an exact 2:1
    linear downscale). Returns {name@2x: pack} and the 1x names left out."""
    cfg = json.loads((Path(source) / "platform/web/packs.json").read_text(encoding="utf-8")).get("zoomed", {})
    zooms = layout_zooms(Path(source) / "assets")
    for pat, z in cfg.get("code", {}).items():
        for n in names:
            if re.fullmatch(pat, n):
                zooms[n] = max(zooms.get(n, 0), z)
    zoomed = zoomed_names(source)
    out, alone = {}, set()
    for n in sorted(names):
        if not zoomed.fullmatch(n) or zooms.get(n, 1.0) <= ZOOM_STEP:
            continue
        if not (Path(art) / f"{n}@2x.png").exists():
            raise SystemExit(f"web page: {n} is zoomed (assets/art/zoomed.txt) but has no @2x rendering")
        pack = next((p for pat, p in cfg.get("packs", {}).items() if re.fullmatch(pat, n)), where[n])
        out[f"{n}@2x"] = pack
        if pack == where[n]:
            alone.add(n)
    return out, alone


def with_zoomed(source, art, names, where, stage):
    """The browser's picture names with the zoomed pictures' @2x in place of or beside their
    1x (plan_zoomed), each put in its pack in where; web-stage/zoomed.json lists both for
    check_pictures.py."""
    twice, alone = plan_zoomed(source, art, names, where)
    where.update(twice)
    text = json.dumps({"2x": sorted(twice), "alone": sorted(alone)}, indent=0) + "\n"
    plan = stage / "zoomed.json"
    if not plan.exists() or plan.read_text() != text:
        plan.write_text(text)
    return (names - alone) | set(twice)


# The pieces a picture in pieces is cut into, by the part of the picture each draws: the
# columns left of the middle, the middle, the columns right of it.
PIECE_SIDES = ("left", "middle", "right")


def plan_pieces(source, art, names, where, first, wide):
    """The pictures packs.json's 'pieces' names, each cut into the columns left of its
    middle, its middle and the columns right of it: a phone held upright shows only the
    middle, which goes into the picture's pack; the sides go into the wide pack (unless the
    picture is the first pack's, which keeps them: a wide screen's title is whole from the
    start). Each piece's file has one more column of the picture beside each side where
    another piece joins it, so that linear filtering across the join blends the same
    pixels the whole picture's would. Returns the table of pieces.json, and for each piece
    file its picture, the columns cut (x, w) and its pack."""
    cfg = json.loads((Path(source) / "platform/web/packs.json").read_text(encoding="utf-8")).get("pieces")
    if not cfg:
        return {}, {}
    x0, mw = cfg["middle"]
    chosen = sorted(n for n in names if any(re.fullmatch(pat, n) for pat in cfg["pictures"]))
    sizes = picture_sizes(art / f"{n}.png" for n in chosen)
    table, cuts = {}, {}
    for n in chosen:
        w, h = sizes[art / f"{n}.png"]
        if not 0 < x0 < x0 + mw < w:
            raise SystemExit(f"web page: {n} is {w} wide, no middle of {mw} from column {x0} with columns beside it")
        parts = {"left": (0, x0), "middle": (x0, mw), "right": (x0 + mw, w - x0 - mw)}
        pieces = []
        for side in PIECE_SIDES:
            x, pw = parts[side]
            lo = x - 1 if x > 0 else x  # the neighbour's column on each side that joins one
            hi = x + pw + 1 if x + pw < w else x + pw
            name = f"{n}.{side}"
            pieces.append({"file": name, "at": [x, 0, pw, h], "from": [x - lo, 0]})
            pack = where[n] if side == "middle" or where[n] == first else wide
            cuts[name] = (n, lo, hi - lo, pack)
        table[n] = {"w": w, "h": h, "pieces": pieces}
    return table, cuts


def cut_pieces(art, cuts, folder):
    """The PNG of each piece, cut from its picture's PNG (with its time, so that its WebP
    is made again only when the picture changed)."""
    out = {}
    for name, (n, x, w, _pack) in sorted(cuts.items()):
        src, dst = art / f"{n}.png", folder / f"{name}.png"
        dst.parent.mkdir(parents=True, exist_ok=True)
        stamp = dst.with_suffix(".cut")
        key = f"{x} {w} {src.stat().st_mtime_ns}"
        if not dst.exists() or not stamp.exists() or stamp.read_text() != key:
            subprocess.run(["convert", str(src), "-crop", f"{w}x100000+{x}+0", "+repage",
                            "-define", "png:exclude-chunks=date,time", "PNG32:" + str(dst)], check=True)
            stamp.write_text(key)
            st = src.stat()
            os.utime(dst, ns=(st.st_atime_ns, st.st_mtime_ns + 1 + x * 7919 + w * 31))
        out[name] = dst
    return out


def picture_sizes(pngs):
    """PNG -> (w, h), in one call of ImageMagick's identify."""
    out = {}
    pngs = list(pngs)
    for i in range(0, len(pngs), 200):
        part = pngs[i:i + 200]
        lines = subprocess.run(["identify", "-format", "%w %h\n", *map(str, part)], check=True,
                               capture_output=True, text=True).stdout.split("\n")
        for png, line in zip(part, lines):
            w, h = line.split()
            out[png] = (int(w), int(h))
    return out


def changed_rects(a, b):
    """The rectangles (x, y, w, h) outside which the PNGs a and b are the same in every
    channel (alpha included), None when they are the same everywhere: the smallest one
    around what differs, cut along the widest band across it in which nothing differs
    while the pieces cover fewer pixels (PIECE_COST for each piece more), and so on within
    each piece: a look's sparkles above her head and her feet below are two, not one
    rectangle from her hair to her toes."""
    r = subprocess.run(["compare", "-metric", "AE", str(a), str(b), "-compose", "Src",
                        "-highlight-color", "White", "-lowlight-color", "Black", "-depth", "8", "gray:-"],
                       capture_output=True)
    if r.returncode not in (0, 1):
        raise SystemExit(f"web page: compare {a} {b}: {r.stderr.decode().strip()}")
    if float(r.stderr.split()[0]) == 0:
        return None
    w, h = picture_sizes([a])[a]
    mask = r.stdout
    if len(mask) != w * h:
        raise SystemExit(f"web page: compare {a} {b}: {len(mask)} bytes of mask for {w}x{h}")
    rows = [mask[y * w:(y + 1) * w] for y in range(h)]
    cols = [mask[x::w] for x in range(w)]

    def widest_gap(flags):
        """(length, start) of the longest run of False in flags (none: (0, 0))."""
        best, run = (0, 0), 0
        for i, f in enumerate(flags):
            run = 0 if f else run + 1
            if run > best[0]:
                best = (run, i - run + 1)
        return best

    def cover(x0, y0, x1, y1):
        ys = [y for y in range(y0, y1) if any(rows[y][x0:x1])]
        if not ys:
            return []
        y0, y1 = ys[0], ys[-1] + 1
        xs = [x for x in range(x0, x1) if any(cols[x][y0:y1])]
        x0, x1 = xs[0], xs[-1] + 1
        whole = [(x0, y0, x1 - x0, y1 - y0)]
        across = widest_gap([any(rows[y][x0:x1]) for y in range(y0, y1)])
        down = widest_gap([any(cols[x][y0:y1]) for x in range(x0, x1)])
        for (run, at), split in sorted(((across, "rows"), (down, "columns")), reverse=True):
            if run == 0:
                continue
            if split == "rows":
                parts = cover(x0, y0, x1, y0 + at) + cover(x0, y0 + at + run, x1, y1)
            else:
                parts = cover(x0, y0, x0 + at, y1) + cover(x0 + at + run, y0, x1, y1)
            if rects_cost(parts) < rects_cost(whole):
                return parts
        return whole
    return cover(0, 0, w, h)


# What one more piece of a patch costs, in pixels of area: its own edge to code, and the
# rows that keep the next piece in macroblocks of its own (PIECE_ROWS).
PIECE_COST = 1024
PIECE_ROWS = 16


def rects_cost(rects):
    return sum(r[2] * r[3] for r in rects) + PIECE_COST * (len(rects) - 1)


def piece_rows(rects):
    """Where each piece of a patch starts in its file: one under the other, each from a row
    that is a multiple of PIECE_ROWS (WebP codes 16 x 16 blocks: no block holds two)."""
    out, row = [], 0
    for r in rects:
        out.append(row)
        row += -(-r[3] // PIECE_ROWS) * PIECE_ROWS
    return out


# A picture becomes a patch when what differs from its base covers at most this share of it.
PATCH_SHARE = 0.5


def bounds(rects):
    """The one rectangle around rects."""
    x0, y0 = min(r[0] for r in rects), min(r[1] for r in rects)
    x1, y1 = max(r[0] + r[2] for r in rects), max(r[1] + r[3] for r in rects)
    return x0, y0, x1 - x0, y1 - y0


def plan_patches(art, names, where, stamp_dir, plain=frozenset()):
    """Her pictures of one look differ from each other mostly in the face: the six faces of a
    portrait, the faces and the sparkles of a growth look. In the browser build such a
    picture is stored as the rectangles in which it differs (changed_rects) from a picture
    of the same look and size in the same pack (its base: a whole picture or a patch before
    it); the program puts them over the base when it loads it (patches.json beside the
    pictures). Returns name -> (base, its rectangles, the part of the base for a frame over
    a part or None), from a cache of the comparisons kept while the PNGs are unchanged, and
    for a patch that is not one rectangle over a whole picture, that rectangle (if one is
    within PATCH_SHARE): what settle_patches falls back on. The names in plain are each one
    rectangle over a whole picture of their group, or whole."""
    from concurrent.futures import ThreadPoolExecutor
    groups = {}
    chara = sorted(n for n in names if n.startswith("chara/"))
    sizes = picture_sizes(art / f"{n}.png" for n in chara)
    for n in chara:
        look = re.match(r"chara/(portrait_)?m\d+", n)
        if look:
            groups.setdefault((where[n], look.group(0), sizes[art / f"{n}.png"]), []).append(n)
    cache_file = stamp_dir / "patches.json"
    cache = json.loads(cache_file.read_text()) if cache_file.exists() else {}
    fresh = {}
    same = [(0, 0, 1, 1)]  # a picture the same as its base: a patch of one pixel

    def rects(base, n):
        a, b = art / f"{base}.png", art / f"{n}.png"
        key = f"rects {base} {a.stat().st_mtime_ns} {n} {b.stat().st_mtime_ns}"
        if key not in cache:
            cache[key] = changed_rects(a, b)
        fresh[key] = cache[key]
        if not cache[key]:
            return same
        if len(cache[key]) == 1:
            return [tuple(cache[key][0])]
        # pieces with the pixels beside what differs: a pixel beside a changed one may be
        # an outline's edge in one picture and not in the other (check_pictures holds the
        # two to different alpha tolerances), and the seam falls on pixels both share
        w, h = sizes[a]
        return [(max(x - 1, 0), max(y - 1, 0), min(x + rw + 1, w) - max(x - 1, 0), min(y + rh + 1, h) - max(y - 1, 0))
                for x, y, rw, rh in cache[key]]

    def plan_group(members):
        # the shortest name first: the plain picture (a portrait's smile), then the others
        # over the one before them that they differ least from, or whole themselves when
        # they differ too widely from all (so no chain of bases loops)
        members = sorted(members, key=lambda n: (len(n), n))
        out, alts = {}, {}
        w, h = sizes[art / f"{members[0]}.png"]
        for i, n in enumerate(members[1:], 1):
            # one rectangle over a whole picture (see settle_patches)
            one = min(((base, [bounds(rects(base, n))]) for base in members[:i] if base not in out),
                      key=lambda o: rects_cost(o[1]), default=None)
            if one and rects_cost(one[1]) <= PATCH_SHARE * w * h:
                alts[n] = one
            if n in plain:
                best = one
            else:
                best = min(((base, rects(base, n)) for base in members[:i]), key=lambda o: rects_cost(o[1]))
            if best and rects_cost(best[1]) <= PATCH_SHARE * w * h:
                out[n] = best
        return out, alts

    with ThreadPoolExecutor(max_workers=4) as pool:
        parts = list(pool.map(plan_group, groups.values()))
    plan = {n: (b, r, None) for part, _alts in parts for n, (b, r) in part.items()}
    alts = {n: (b, r, None) for _part, a in parts for n, (b, r) in a.items()}

    # Her blink and talk frames are her face's part of a portrait, placed by their anchors
    # over it: each may go over that part of the portrait of its face instead (no chain of
    # bases loops: a face's base is another face, a frame's a face or a frame before it).
    manifest = json.loads((art / "pictures.json").read_text(encoding="utf-8"))["pictures"]
    parts_dir = stamp_dir / "parts"
    parts_dir.mkdir(exist_ok=True)

    def over_part(n):
        face = re.sub(r"_(blink|talk)$", "", n)
        if face == n or face not in names or where[face] != where[n]:
            return None
        base = face  # (a patch itself, often: the program puts patches over patches)
        me, b = manifest[n], manifest[base]
        w, h = sizes[art / f"{n}.png"]
        part = (int(b["ax"] - me["ax"]), int(b["ay"] - me["ay"]), w, h)
        bw, bh = sizes[art / f"{base}.png"]
        if (me["w"], me["h"]) != (w, h) or part[0] < 0 or part[1] < 0 or part[0] + w > bw or part[1] + h > bh:
            return None
        src = art / f"{base}.png"
        cut = parts_dir / (n.replace("/", "_") + ".png")  # one per frame: they are cut at once
        key = f"rects {src} {src.stat().st_mtime_ns} {part} {n} {(art / f'{n}.png').stat().st_mtime_ns}"
        if key not in cache:
            subprocess.run(["convert", str(src), "-crop", "%dx%d+%d+%d" % (w, h, part[0], part[1]),
                            "+repage", str(cut)], check=True)
            cache[key] = changed_rects(cut, art / f"{n}.png")
        fresh[key] = cache[key]
        # one rectangle around what differs: the frame is held to its PNG over its own
        # small area, in which the face's errors left between pieces would be dense
        return n, base, [bounds(cache[key] or same)], part

    frames = [n for n in chara if re.search(r"_(blink|talk)$", n) and n not in plain]
    with ThreadPoolExecutor(max_workers=4) as pool:
        options = {found[0]: found[1:] for found in pool.map(over_part, frames) if found}
    for n, (base, r, part) in options.items():
        now = plan[n][1] if n in plan else [(0, 0, part[2], part[3])]
        if rects_cost(r) < rects_cost(now):
            plan[n] = (base, r, part)
    cache_file.write_text(json.dumps(fresh))
    # what a patch in pieces, over a patch or over a part may be instead: one rectangle over
    # a whole picture of its group
    return plan, {n: alts[n] for n in plan if n in alts and alts[n] != plan[n]}


def crop_patches(art, patches, folder):
    """The PNG of each patch, cut from its picture's PNG: its rectangle, or its pieces one
    under the other from the rows piece_rows gives them (with its time, so that its WebP is
    made again only when the picture or the rectangles changed)."""
    out = {}
    for n, (base, rects, _part) in sorted(patches.items()):
        src, dst = art / f"{n}.png", folder / f"{n}.png"
        dst.parent.mkdir(parents=True, exist_ok=True)
        stamp = dst.with_suffix(".box")
        key = " ".join(f"{x} {y} {w} {h}" for x, y, w, h in rects) + f" {src.stat().st_mtime_ns}"
        if not dst.exists() or not stamp.exists() or stamp.read_text() != key:
            rows = piece_rows(rects)
            heights = [b - a for a, b in zip(rows, rows[1:])] + [rects[-1][3]]
            width = max(r[2] for r in rects)
            args = ["convert", "-background", "none"]
            for (x, y, w, h), height in zip(rects, heights):
                args += ["(", str(src), "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-gravity", "NorthWest",
                         "-extent", f"{width}x{height}", ")"]
            subprocess.run(args + ["-append", "-define", "png:exclude-chunks=date,time", "PNG32:" + str(dst)],
                           check=True)
            stamp.write_text(key)
            st = src.stat()
            shift = sum(x * 7919 + y * 104729 + w * 31 + h for x, y, w, h in rects)
            os.utime(dst, ns=(st.st_atime_ns, st.st_mtime_ns + 1 + shift))
        out[n] = dst
    return out


def patch_entry(base, rects, part):
    """The patch's entry of patches.json: its base and where its rectangle goes, or its
    pieces as [x, y, w, h, row]; the part of the base, for a frame over a part."""
    if len(rects) == 1:
        place = {"x": rects[0][0], "y": rects[0][1]}
    else:
        place = {"pieces": [[*r, row] for r, row in zip(rects, piece_rows(rects))]}
    return {"base": base, **place, **({"from": list(part)} if part else {})}


def to_webp(pairs):
    """The browser's pictures in WebP (encode_within), four at a time."""
    from concurrent.futures import ThreadPoolExecutor
    if not shutil.which("cwebp"):
        raise SystemExit("web page: cwebp is missing (Debian's webp package)")
    with ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(lambda pair: encode_within(*pair), pairs))


def encode_within(src, dst):
    """One picture in WebP: its alpha as lighter_alpha leaves it (lossless from there) and
    lossy colour at the first of WEBP_QUALITIES at which one of the WEBP_COLOURS is within
    the tolerance of check_pictures.py (the smaller, where both are), or lossless (the
    large soft pictures pass at the lowest; small pictures with hard colour edges end
    higher or lossless). The copy keeps the PNG's time, so that it is made again only when
    its PNG changed."""
    import tempfile
    sys.path.insert(0, str(Path(__file__).parent))
    import check_pictures
    with tempfile.TemporaryDirectory() as work:
        light = lighter_alpha(src, Path(work) / "light.png")
        encode_first_within(light, dst, Path(work),
                            lambda f: check_pictures.within(check_pictures.measure(src, f)))
    st = src.stat()
    os.utime(dst, ns=(st.st_atime_ns, st.st_mtime_ns))


def encode_first_within(light, dst, work, good):
    """Encodes the PNG light into dst at the first of WEBP_QUALITIES at which good(file)
    holds for one of the WEBP_COLOURS (the smaller file, where it holds for both), or at
    the first quality between it and the step before at which it holds (tried upwards in
    steps of one), else lossless; True unless even lossless is not good."""
    def within(q):
        passed = []
        for i, colour in enumerate(WEBP_COLOURS):
            f = work / f"try{q}-{i}.webp"
            subprocess.run(["cwebp", "-quiet", *webp_mode(q, colour), str(light), "-o", str(f)], check=True)
            if good(f):
                passed.append(f)
        return min(passed, key=lambda f: f.stat().st_size) if passed else None
    below = None  # the step before, at which it did not hold
    for q in WEBP_QUALITIES:
        if q is None:
            subprocess.run(["cwebp", "-quiet", *webp_mode(None), str(light), "-o", str(dst)], check=True)
            return good(dst)
        found = within(q)
        if found:
            for fine in range(below + 1, q) if below is not None else ():
                lower = within(fine)
                if lower:
                    found = lower
                    break
            shutil.move(str(found), dst)
            return True
        below = q
    return False


# The alpha levels lighter_alpha keeps (ImageMagick's -posterize: evenly spaced, 0 and 255
# among them): within check_pictures.ALPHA_EDGE_FUZZ and ALPHA_SOFT_FUZZ of the PNG's.
ALPHA_EDGE_LEVELS = 17  # steps of 16: at most 8 off
ALPHA_SOFT_LEVELS = 86  # steps of 3: at most 1 off


def lighter_alpha(src, dst):
    """src as a PNG at dst whose alpha costs fewer bytes and is off no more than
    check_pictures.py lets it be: fully transparent and fully opaque pixels as they are, the
    antialiasing beside them rounded to ALPHA_EDGE_LEVELS levels and every other
    half-transparent pixel (soft shadows, a veil's gradient) to ALPHA_SOFT_LEVELS; fewer
    levels are fewer distinct values for WebP's lossless alpha to code (a third of the
    alpha's bytes). The colour is src's."""
    subprocess.run([
        "convert", str(src), "(", "+clone", "-alpha", "extract", "-write", "mpr:a", "+delete", ")",
        "(", "(", "mpr:a", "+dither", "-posterize", str(ALPHA_SOFT_LEVELS), ")",
        "(", "mpr:a", "+dither", "-posterize", str(ALPHA_EDGE_LEVELS), ")",
        # the mask, white at and beside a fully transparent or fully opaque pixel (-solarize
        # takes 255 to 0, so that only the half-transparent pixels are above 0)
        "(", "mpr:a", "-solarize", "50%", "-threshold", "0", "-negate", "-morphology", "Dilate", "Square:1", ")",
        "-compose", "over", "-composite", ")",  # the edge levels where the mask is white
        "-alpha", "off", "-compose", "CopyOpacity", "-composite",
        "-define", "png:exclude-chunks=date,time", "PNG32:" + str(dst)], check=True)
    return dst


def settle_patches(table, files, art, fresh, fallbacks=None, crop_dir=None):
    """Each patch made again (or over a base made again) is held, as the program composes
    it, to its PNG with check_pictures.py's tolerance; one that is off (the errors of its
    base and its own add up at its edge) is made again at the first of WEBP_QUALITIES at
    which the composed picture is within it. One that is off even lossless (a frame over a
    small part of a lossy base: the base's errors, spread thin over the whole base, are
    dense in that part) is made again as its fallback (fallbacks: name -> one rectangle over
    a whole picture, cut into crop_dir) if it has one, as the program will compose it; else,
    or if that too is off even lossless, it becomes a whole picture again: it leaves the
    table. Returns the names that left it and the names now their fallback."""
    import tempfile
    sys.path.insert(0, str(Path(__file__).parent))
    import check_pictures
    depth = lambda n: 0 if n not in table else 1 + depth(table[n]["base"])
    chain = lambda n: [n] + (chain(table[n]["base"]) if n in table else [])
    whole, plain = set(), set()

    def fallback_within(n, alt, dst, good):
        table[n] = patch_entry(*alt)
        crop = crop_patches(art, {n: alt}, crop_dir)[n]
        with tempfile.TemporaryDirectory() as tries:
            light = lighter_alpha(crop, Path(tries) / "light.png")
            if encode_first_within(light, dst, Path(tries), good):
                st = crop.stat()
                os.utime(dst, ns=(st.st_atime_ns, st.st_mtime_ns))
                return True
        return False

    with tempfile.TemporaryDirectory() as work:
        for n in sorted(table, key=lambda n: (depth(n), n)):
            if not any(str(files[m]) in fresh for m in chain(n)):
                continue
            shown = check_pictures.composed(n, table, files, work)
            if check_pictures.within(check_pictures.measure(art / f"{n}.png", shown)):
                continue
            dst = files[n]
            st = dst.stat()
            crop = dst.parents[len(Path(n).parts) - 1].parent.parent / "patch-png" / f"{n}.png"
            light = lighter_alpha(crop, Path(work) / "light.png")
            Path(shown).unlink()

            def good(f):
                # the picture composed with f as its patch (f in dst's place meanwhile)
                if f != dst:
                    shutil.copyfile(f, dst)
                shown = check_pictures.composed(n, table, files, work)
                ok = check_pictures.within(check_pictures.measure(art / f"{n}.png", shown))
                Path(shown).unlink()
                return ok
            if encode_first_within(light, dst, Path(work), good):
                os.utime(dst, ns=(st.st_atime_ns, st.st_mtime_ns))
            elif fallbacks and n in fallbacks and fallback_within(n, fallbacks[n], dst, good):
                plain.add(n)
            else:
                del table[n]
                whole.add(n)
                encode_within(art / f"{n}.png", dst)
            fresh.add(str(dst))
    return whole, plain


# The colour qualities tried in turn (cwebp -q), then lossless (None): each picture is as
# small as the tolerance lets it be, in these steps, and then in steps of one between the
# step that passes and the one before (a picture that passes at 55 may at 52: 1 % of the
# pictures' bytes, for four more tries of the pictures above 40). Below 40 the dark outlines of her
# pictures turn blotchy at a phone's 3x even where the tolerance still passes them.
WEBP_QUALITIES = (40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, None)
# The two ways of turning the colour into WebP's half-resolution colour planes tried at each
# quality: the sharp one (cwebp -sharp_yuv) keeps a thin coloured line its colour, and costs
# bits where the picture has few; the plain one is smaller there, and passes the tolerance
# as often. Trying both and keeping the smaller that passes: 3 % of the pictures' bytes.
WEBP_COLOURS = ("sharp", "plain")


def webp_mode(q, colour="sharp"):
    """cwebp's options for colour quality q (None: lossless) and one of WEBP_COLOURS; alpha
    is always lossless (of the alpha lighter_alpha leaves). The strongest spatial noise
    shaping (-sns 100) spends the bits on the outlines and the details rather than on the
    flat fills, which hide what they lose: a picture within the tolerance is about a
    twentieth smaller (0.14 MB of the packs). The colour under fully transparent pixels is
    the encoder's to choose (no -exact; 0.1 MB): it fills it flat instead of coding the cut
    between her outline and the PNG's black. It shows only through the filtering of a
    scaled edge (the stage test still matches the headless shot; side by side at 3x no edge
    differs)."""
    if q is None:
        return ["-lossless", "-exact", "-z", "9"]
    return ["-q", str(q), *(["-sharp_yuv"] if colour == "sharp" else []), "-sns", "100",
            "-alpha_q", "100", "-m", "6"]


def compact_music(src, dst, stamp_dir):
    """The music in Ogg Vorbis, one channel at 22.05 kHz, about 23 kbit/s (the desktop's
    MP3s are stereo at 44.1 kHz, 160 kbit/s): a phone's speaker plays one channel, and the
    tunes' sides are quiet (7 dB under their middle); what a phone's speaker gives above
    11 kHz is little, and the main tune is three minutes long, the largest file of the
    offline copy. SDL_mixer decodes it in the program (the same in every browser) and tells
    it by its header, so the file keeps the name the game plays it by."""
    compact_sound(src, dst, ["-ac", "1", "-ar", "22050", "-b:a", "16k"], stamp_dir)


def compact_effect(src, dst, stamp_dir):
    """An effect in Ogg Vorbis at quality 1 (about 80 kbit/s; the desktop's are at 6, about
    190): they are short and synthetic, and keep their two channels (their sparkles move
    between the sides)."""
    compact_sound(src, dst, ["-q:a", "1"], stamp_dir)


def compact_sound(src, dst, options, stamp_dir):
    """Encodes src into dst unless it was, from the same file with the same options."""
    stamp = stamp_dir / f"sound-{dst.parent.name}-{dst.name}.stamp"
    key = f"{src.stat().st_mtime_ns} {' '.join(options)}"
    if dst.exists() and stamp.exists() and stamp.read_text() == key:
        return
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", str(src), "-c:a", "libvorbis", *options,
                    "-map_metadata", "-1", "-fflags", "+bitexact", "-f", "ogg", str(dst)], check=True)
    stamp.write_text(key)


PRECOMPRESS_GAIN = 1024


def precompress(path):
    """path.gz and path.br beside the file, for hosts that serve them as they are (each only
    when it is smaller by PRECOMPRESS_GAIN bytes or more: a picture pack or the music
    shrinks by a few hundredths, their containers' headers and tables, which is still
    kilobytes; a browser takes the copy apart as fast as it arrives)."""
    data = path.read_bytes()
    for ext, make in ((".gz", lambda b: gzip.compress(b, 9, mtime=0)),
                      (".br", lambda b: subprocess.run(["brotli", "-c", "-q", "11", "-"], input=b,
                                                       check=True, capture_output=True).stdout)):
        out = path.with_name(path.name + ext)
        if out.exists() and out.stat().st_mtime_ns == path.stat().st_mtime_ns:
            continue
        packed = make(data)
        if len(packed) <= len(data) - PRECOMPRESS_GAIN:
            out.write_bytes(packed)
            st = path.stat()
            os.utime(out, ns=(st.st_atime_ns, st.st_mtime_ns))
        elif out.exists():
            out.unlink()


def page_texts(path):
    """The page's texts: the keys "page.*" of the game's text table."""
    table = json.loads(path.read_text(encoding="utf-8")).get("strings", {})
    return {k: v for k, v in table.items() if k.startswith("page.")}


def fill_texts(text, texts, where):
    """Puts the page's texts in for their {{page.key}} marks; an unknown key stops the build
    naming the file and the key."""
    def one(m):
        key = m.group(1)
        if key not in texts:
            raise SystemExit(f"{where}: '{{{{{key}}}}}' is no key of assets/config/strings.json")
        if where.suffix == ".html":
            return html.escape(texts[key], quote=True)
        return json.dumps(texts[key], ensure_ascii=False)[1:-1]
    for key in re.findall(r'(?:TEXT\[|say\()"(page\.[a-zA-Z0-9_.]+)"', text):
        if key not in texts:
            raise SystemExit(f"{where}: the text '{key}' is no key of assets/config/strings.json")
    return re.sub(r"\{\{([a-zA-Z0-9_.]+)\}\}", one, text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--packager", required=True)
    ap.add_argument("--rsvg", required=True)
    a = ap.parse_args()
    src, out = Path(a.source), Path(a.build)
    stage = out / "web-stage"
    stamps = stage / "stamps"
    stamps.mkdir(parents=True, exist_ok=True)

    # Game data: every data file but the sources the desktop build renders and the program
    # never reads (the pictures' SVGs, the tunes' and effects' scores); the fonts by the
    # browser's paths.
    core = stage / "core"
    assets_out = core / "assets"
    if assets_out.exists():
        shutil.rmtree(assets_out)
    shutil.copytree(src / "assets", assets_out, ignore=shutil.ignore_patterns("art", "*.score"))
    (assets_out / "config").mkdir(parents=True, exist_ok=True)
    # The fonts: the first pack's cut to the first screens' characters in /game/fonts, the
    # whole cut in /game/fonts/whole once its pack is in; the program looks there first.
    fonts = game_fonts(src / "assets", "web page")
    (assets_out / "config/fonts.json").write_text(json.dumps(
        {"folders": [WHOLE_FONTS, "/game/fonts"], "fonts": {n: p.name for n, p in fonts.items()}},
        indent=1) + "\n")
    whole_fonts = stage / "fonts-whole"
    make_fonts(src, core / "fonts", whole_fonts, stamps, fonts)
    # The data files without their indentation, and the picture list with its whole numbers
    # written as such: the program reads them on a slow phone's thread at the start, where
    # each step counts (the list's 4,000 numbers "560.0" each went through strtod).
    for p in assets_out.rglob("*.json"):
        write_compact(p, json.loads(p.read_text(encoding="utf-8")))

    # Sounds: the effects of the title and the opening come with the first pack, the others
    # with the pack packs.json names (its 'rest'); the music streams in after the start.
    sound = out / "assets/sound"
    effects = stage / "effects"
    music = stage / "music"
    music.mkdir(parents=True, exist_ok=True)
    cfg = json.loads((src / "platform/web/packs.json").read_text(encoding="utf-8"))
    fonts_pack = cfg.get("fonts", {}).get("pack", cfg["packs"][0]["name"])
    effect_pack = {e: p["name"] for p in cfg["packs"] for e in p.get("effects", [])}
    for p in cfg["packs"]:
        (effects / p["name"]).mkdir(parents=True, exist_ok=True)
    for old in effects.glob("*.ogg"):  # where earlier builds kept them all
        old.unlink()
    for p in sorted(sound.iterdir()):
        if p.suffix == ".ogg":
            effect = p.name.split(".")[0]  # "kira2SE.2.ogg" is a variant of kira2SE
            t = effects / effect_pack.get(effect, cfg["rest"]) / p.name
            compact_effect(p, t, stamps)
            for other in effects.glob("*/" + p.name):  # moved to another pack
                if other != t:
                    other.unlink()
        elif p.suffix == ".mp3":
            compact_music(p, music / p.name, stamps)

    # Pictures: the stage-scale set in WebP, split into packs by the screens that show them;
    # the zoomed ones at @2x in the packs of the screens that zoom them.
    art = out / "assets/art"
    pictures_file = core / "pictures.json"
    write_compact(pictures_file, json.loads((art / "pictures.json").read_text(encoding="utf-8")), whole=True)
    names = set(json.loads((art / "pictures.json").read_text(encoding="utf-8"))["pictures"])
    packs, where, needs = plan_packs(src, names)
    names = with_zoomed(src, art, names, where, stage)
    webp = stage / "webp"
    # the patches in pieces or over patches that were off even lossless in an earlier build
    # are one rectangle over a whole picture; those that were so, whole pictures
    plain_file, whole_file = stamps / "plain.json", stamps / "whole.json"
    plain = set(json.loads(plain_file.read_text())) if plain_file.exists() else set()
    made_whole = set(json.loads(whole_file.read_text())) if whole_file.exists() else set()
    patches, fallbacks = plan_patches(art, names, where, stamps, plain)
    for n in made_whole:
        patches.pop(n, None)
    sources = {n: art / f"{n}.png" for n in names}
    sources.update(crop_patches(art, patches, stage / "patch-png"))
    # the wide pictures in pieces: their middle where they were, their sides for a wide screen
    in_pieces, cuts = plan_pieces(src, art, names, where, packs[0], cfg.get("wide", {}).get("name"))
    names = (names - set(in_pieces)) | set(cuts)
    where.update({name: c[3] for name, c in cuts.items()})
    sources.update(cut_pieces(art, cuts, stage / "piece-png"))
    pieces_file = stage / "pieces.json"
    text = json.dumps({"pieces": in_pieces}, indent=0) + "\n"
    if not pieces_file.exists() or pieces_file.read_text() != text:
        pieces_file.write_text(text)
    fresh = []
    # every picture is made again when the encoding changed
    ladder_file = stamps / "webp.stamp"
    ladder = json.dumps([webp_mode(q, c) for q in WEBP_QUALITIES for c in WEBP_COLOURS] +
                        [ALPHA_EDGE_LEVELS, ALPHA_SOFT_LEVELS, "steps of one between"])
    same_ladder = ladder_file.exists() and ladder_file.read_text() == ladder
    for n in sorted(names):
        png, t = sources[n], webp / where[n] / f"{n}.png"
        t.parent.mkdir(parents=True, exist_ok=True)
        if not same_ladder or not t.exists() or t.stat().st_mtime_ns != png.stat().st_mtime_ns:
            fresh.append((png, t))
    to_webp(fresh)
    ladder_file.write_text(ladder)
    table = {n: patch_entry(*patches[n]) for n in sorted(patches)}
    # the patches in pieces or over a patch that are off even lossless (the errors of two
    # lossy pictures under them can add up beyond the tolerance, as a frame's over a lossy
    # face's) are one rectangle over a whole picture, or whole
    off, plained = settle_patches(table, {n: webp / where[n] / f"{n}.png" for n in names}, art,
                                  {str(t) for _src, t in fresh}, fallbacks, stage / "patch-png")
    plain |= plained
    made_whole |= off
    plain_file.write_text(json.dumps(sorted(plain)))
    whole_file.write_text(json.dumps(sorted(made_whole)))
    patch_file = stage / "patches.json"
    text = json.dumps({"patches": table}, indent=0) + "\n"
    if not patch_file.exists() or patch_file.read_text() != text:
        patch_file.write_text(text)
    for p in files_under(webp):  # pictures that moved to another pack, are gone or left out
        rel = p.relative_to(webp)
        n = rel.relative_to(rel.parts[0]).with_suffix("").as_posix()
        if n not in names or where.get(n) != rel.parts[0]:
            p.unlink()

    sizes = {}
    for name in packs:
        d = webp / name
        d.mkdir(parents=True, exist_ok=True)
        mounts = [(str(d), "/game/art")]
        inputs = files_under(d)
        if files_under(effects / name):
            mounts.append((str(effects / name), "/game/sound"))
            inputs += files_under(effects / name)
        if name == fonts_pack:
            mounts.append((str(whole_fonts), WHOLE_FONTS))
            inputs += files_under(whole_fonts)
        if name == "start":
            mounts += [(str(assets_out), "/game/assets"), (str(core / "fonts"), "/game/fonts"), (str(pictures_file), "/game/art/pictures.json"),
                       (str(patch_file), "/game/art/patches.json"), (str(pieces_file), "/game/art/pieces.json")]
            inputs += files_under(assets_out) + files_under(core / "fonts") + [
                pictures_file, patch_file, pieces_file]
        pack(a.packager, out, f"pack-{name}", mounts, inputs, stamps)
        share_loader(out / f"pack-{name}.js")
        sizes[name] = (out / f"pack-{name}.data").stat().st_size
    pack(a.packager, out, "pack-music", [(str(music), "/game/sound")], files_under(music), stamps)
    share_loader(out / "pack-music.js")
    sizes["music"] = (out / "pack-music.data").stat().st_size
    for old in ("core", "art1x", "art2x"):  # the packs of earlier builds
        for ext in (".data", ".js"):
            (out / (old + ext)).unlink(missing_ok=True)
    # Streamed after the start in this order; the music right after the growth screen. The
    # side margins' pack is fetched only once the screen has been wider than the stage.
    wide = cfg.get("wide", {}).get("name")
    order = packs[:2] + ["music"] + [n for n in packs[2:] if n != wide]
    plan = {"order": order, "sizes": sizes, "needs": needs, "wide": wide,
            "wasm": (out / "pomrin2.wasm").stat().st_size}

    # The page itself, with its texts (the keys "page.*" of assets/config/strings.json).
    page = src / "platform/web/page"
    texts = page_texts(src / "assets/config/strings.json")
    for p in page.iterdir():
        if p.name == "sw.js" or p.is_dir():
            continue
        if p.suffix in (".png", ".webp"):
            shutil.copyfile(p, out / p.name)
            continue
        text = p.read_text(encoding="utf-8")
        if p.name == "app.js":
            text = text.replace("__PLAN__", json.dumps(plan))
            text = text.replace("__TEXT__", json.dumps(texts, ensure_ascii=False))
        text = fill_texts(text, texts, p)
        (out / p.name).write_text(text, encoding="utf-8")
    make_icons(src, a.rsvg, out / "icons", stamps)
    make_title(art, out, stamps)

    cached = ["index.html", "app.js", "style.css", "manifest.webmanifest", "title.webp",
              "pomrin2.js", "pomrin2.wasm"]
    cached += [f"pack-{n}.{e}" for n in order for e in ("js", "data")]
    cached += sorted(f"icons/{p.name}" for p in (out / "icons").glob("*.png"))
    # kept by the service worker once the page has fetched them (a wide screen's margins)
    later = [f"pack-{wide}.{e}" for e in ("js", "data")] if wide else []
    h = hashlib.sha256()
    for name in cached + later:
        h.update(name.encode())
        h.update((out / name).read_bytes())
    sw = (page / "sw.js").read_text(encoding="utf-8")
    sw = sw.replace("__VERSION__", h.hexdigest()[:16]).replace("__FILES__", json.dumps(cached))
    sw = sw.replace("__LATER__", json.dumps(later))
    (out / "sw.js").write_text(sw, encoding="utf-8")
    (out / "version.txt").write_text(h.hexdigest()[:16] + "\n")
    for name in cached + later + ["sw.js"]:
        if not name.endswith(".png") and not name.endswith(".webp"):
            precompress(out / name)
    print(byte_report(out, order, cached + ["sw.js"], wide))


def write_compact(path, data, whole=False):
    """data as JSON in path without spaces; with `whole`, a number with nothing after its
    point is written without it (every reader of such a file takes any number)."""
    def ints(x):
        if isinstance(x, float) and x.is_integer() and abs(x) < 2 ** 53:
            return int(x)
        if isinstance(x, dict):
            return {k: ints(v) for k, v in x.items()}
        if isinstance(x, list):
            return [ints(v) for v in x]
        return x
    text = json.dumps(ints(data) if whole else data, ensure_ascii=False, separators=(",", ":")) + "\n"
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def sent_size(path):
    """The bytes a host that serves the pre-compressed copies sends for the file."""
    return min(p.stat().st_size for p in (path, path.with_name(path.name + ".br"),
                                          path.with_name(path.name + ".gz")) if p.exists())


def byte_report(out, order, files, wide=None):
    """The bytes each pack and the program cost a phone (as sent: brotli where it is
    smaller), what comes before the game's first frame (the page, the program and the first
    pack) and the whole offline copy of a phone held upright; then the pack of the side
    margins, which only a wide screen fetches."""
    rows = []
    for n in order:
        rows.append((f"pack-{n}", sent_size(out / f"pack-{n}.data") + sent_size(out / f"pack-{n}.js")))
    rows.append(("program (pomrin2.js, .wasm)", sent_size(out / "pomrin2.js") + sent_size(out / "pomrin2.wasm")))
    packs = {f"pack-{n}.{e}" for n in order for e in ("js", "data")}
    rows.append(("page (html, css, app.js, sw.js, title, icons)",
                 sum(sent_size(out / f) for f in files if f not in packs and not f.startswith("pomrin2."))))
    first = rows[0][1] + rows[-1][1] + rows[-2][1]
    whole = sum(r[1] for r in rows)
    lines = ["web page: bytes as sent (brotli where smaller), in MB:"]
    lines += [f"  {name:48} {size / 1e6:6.3f}" for name, size in rows]
    lines += [f"  {'before the first frame (page, program, pack-start)':48} {first / 1e6:6.3f}",
              f"  {'whole offline copy':48} {whole / 1e6:6.3f}"]
    if wide:
        sides = sent_size(out / f"pack-{wide}.data") + sent_size(out / f"pack-{wide}.js")
        lines += [f"  {'pack-' + wide + ' (a screen wider than the stage)':48} {sides / 1e6:6.3f}",
                  f"  {'whole offline copy on a wide screen':48} {(whole + sides) / 1e6:6.3f}"]
    return "\n".join(lines)


def make_title(art, out, stamp_dir):
    """The loading page's picture: the game's own title with the middle of its top and bottom
    margins above and below it (640 x 1440 stage units), as the game's first frame draws them
    on a phone held upright, so that the page looks like that frame from its first paint; the
    2x picture (a phone's screen has two to three pixels to a stage unit), in WebP."""
    title = art / "ui/title@2x.png"
    top, bottom = art / "margin/title_top@2x.png", art / "margin/title_bottom@2x.png"
    dst = out / "title.webp"
    stamp = stamp_dir / "title.stamp"
    recipe = "with its top and bottom margins: " + " ".join(str(p.stat().st_mtime_ns) for p in (title, top, bottom))
    if dst.exists() and stamp.exists() and stamp.read_text() == recipe:
        return
    # A margin is 2560 units wide with the stage's 640 from 960 on; at 2x, 1280 from 1920.
    middle = ["-crop", "1280x480+1920+0", "+repage"]
    with_margins = dst.with_suffix(".png")
    subprocess.run(["convert", "(", str(top), *middle, ")", str(title), "(", str(bottom), *middle, ")",
                    "-background", "none", "-append", str(with_margins)], check=True)
    subprocess.run(["cwebp", "-quiet", "-q", "70", "-m", "6", str(with_margins), "-o", str(dst)], check=True)
    with_margins.unlink()
    stamp.write_text(recipe)


if __name__ == "__main__":
    main()
