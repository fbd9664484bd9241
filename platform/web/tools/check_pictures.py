#!/usr/bin/env python3
"""Holds the browser build's pictures (WebP, in its packs) to the PNGs they are made from.

    check_pictures.py BUILD_WEB [--report]

Every picture of the manifest must be in exactly one pack (or its @2x, for the zoomed
pictures that come only so: web-stage/zoomed.json; a picture in pieces, as
web-stage/pieces.json lists them, each of its pieces), at the PNG's size (a patch, as
web-stage/patches.json lists them, put over its base as the program does; a picture in
pieces, its pieces put side by side as the program draws them), and:
  - alpha exactly as in the PNG where the PNG's is 0 or 255 (the edges of cut-out pictures
    stay clean: no halo, no fringe of half-transparent pixels where there were none, no
    hole); a half-transparent pixel beside a fully transparent or opaque one (an outline's
    antialiasing) within ALPHA_EDGE_FUZZ levels of 255, any other (a soft shadow, a veil's
    gradient) within ALPHA_SOFT_FUZZ;
  - colour as seen over black (colour weighted by alpha) within MEAN_TOLERANCE levels of
    255 on average, with at most SPOT_SHARE of the pixels further off than SPOT_FUZZ.
Exit 1 with the pictures that break it; --report prints the ten furthest off.
ImageMagick compares (it reads WebP through Debian's libwebp).
"""
import json
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

MEAN_TOLERANCE = 3.0  # levels of 255
SPOT_FUZZ = "15%"  # of the colour distance between black and white
SPOT_SHARE = 0.005
# How far alpha may be off, in levels of 255, where the PNG's alpha is neither 0 nor 255.
# An edge pixel off by 8 changes the picture over any backdrop by at most 8 levels in that
# one pixel (her dark outline over a light room: 6), against the 38 a spot may be off in
# colour; a soft area's 1 is the step of the screen's own 8 bits, so its gradient gains no
# band.
ALPHA_EDGE_FUZZ = 8
ALPHA_SOFT_FUZZ = 1


def _compare(args):
    r = subprocess.run(["compare", *args, "null:"], capture_output=True, text=True)
    if r.returncode not in (0, 1):
        raise RuntimeError("compare: " + r.stderr.strip())
    return r.stderr.strip()


def alpha_breaks(a, b):
    """The pixels whose alpha in b is further from a's than the rule above lets it be."""
    pct = lambda levels: f"{(levels + 0.5) / 255 * 100:.3f}%"
    out = subprocess.run([
        "convert", "(", a, "-alpha", "extract", "-write", "mpr:a", ")",
        "(", b, "-alpha", "extract", ")", "-compose", "difference", "-composite", "-write", "mpr:d", "+delete",
        # where a is fully transparent or fully opaque, and the pixels beside none of those
        "(", "mpr:a", "-threshold", "99.8%", ")", "(", "mpr:a", "-negate", "-threshold", "99.8%", ")",
        "-compose", "lighten", "-composite", "-write", "mpr:m", "+delete",
        "(", "mpr:m", "-morphology", "Dilate", "Square:1", "-negate", "-write", "mpr:far", "+delete", ")",
        "(", "mpr:d", "-threshold", "0", "mpr:m", "-compose", "multiply", "-composite", ")",
        "(", "mpr:d", "-threshold", pct(ALPHA_SOFT_FUZZ), "mpr:far", "-compose", "multiply", "-composite", ")",
        "(", "mpr:d", "-threshold", pct(ALPHA_EDGE_FUZZ), ")",
        "-evaluate-sequence", "max", "-format", "%[fx:round(mean*w*h)]", "info:"],
        check=True, capture_output=True, text=True).stdout
    return int(out)


def measure(png, webp):
    """(mean colour difference in levels of 255, pixels whose alpha is off beyond the rule,
    share of pixels further off than SPOT_FUZZ), colour over black."""
    over_black = lambda f: ["(", f, "-background", "black", "-alpha", "remove", ")"]
    a, b = str(png), str(webp) if str(webp).startswith("webp:") or str(webp).endswith(".composed.png") else "webp:" + str(webp)
    mae = float(_compare(["-metric", "MAE", *over_black(a), *over_black(b)]).split("(")[1].rstrip(")"))
    alpha = alpha_breaks(a, b)
    spots = float(_compare(["-metric", "AE", "-fuzz", SPOT_FUZZ, *over_black(a), *over_black(b)]))
    w, h = (int(x) for x in subprocess.run(["identify", "-format", "%w %h", a], check=True,
                                           capture_output=True, text=True).stdout.split())
    return mae * 255, int(alpha), spots / (w * h)


def composed(name, patches, files, work):
    """The picture name as the program loads it, as a PNG in the folder work: its file
    (files: name -> WebP), or, for a patch, its base (itself composed; or the part of it)
    with the patch copied over it, every channel replaced (a patch in pieces: each piece's
    rows of the file where it goes)."""
    if name not in patches:
        return "webp:" + str(files[name])
    out = Path(work) / (name.replace("/", "_") + ".composed.png")
    if not out.exists():
        p = patches[name]
        part = ["-crop", "%dx%d+%d+%d" % tuple(p["from"][2:] + p["from"][:2]), "+repage"] if "from" in p else []
        patch = "webp:" + str(files[name])
        over = []
        for x, y, w, h, row in p.get("pieces", []):
            over += ["(", patch, "-crop", f"{w}x{h}+0+{row}", "+repage", ")", "-geometry", f"+{x}+{y}",
                     "-compose", "Copy", "-composite"]
        if "pieces" not in p:
            over = [patch, "-geometry", f"+{p['x']}+{p['y']}", "-compose", "Copy", "-composite"]
        subprocess.run(["convert", composed(p["base"], patches, files, work), *part, *over,
                        "PNG32:" + str(out)], check=True)
    return str(out)


def put_together(name, pieces, files, work):
    """The picture name in pieces as the program draws it, as a PNG in the folder work: the
    part of each piece's file that it draws, over its part of the picture."""
    out = Path(work) / (name.replace("/", "_") + ".composed.png")
    whole = pieces[name]
    args = ["convert", "-size", f"{whole['w']}x{whole['h']}", "xc:none"]
    for p in whole["pieces"]:
        x, y, w, h = p["at"]
        fx, fy = p.get("from", [0, 0])
        args += ["(", "webp:" + str(files[p["file"]]), "-crop", f"{w}x{h}+{fx}+{fy}", "+repage", ")",
                 "-geometry", f"+{x}+{y}", "-compose", "Copy", "-composite"]
    subprocess.run(args + ["PNG32:" + str(out)], check=True)
    return str(out)


def within(figures):
    mean, alpha, spots = figures
    return alpha == 0 and mean <= MEAN_TOLERANCE and spots <= SPOT_SHARE


def size_of(path):
    return subprocess.run(["identify", "-format", "%w %h", str(path)], check=True,
                          capture_output=True, text=True).stdout.strip()


def expected_pictures(build):
    """The pictures the browser draws: the manifest's, with the zoomed pictures' @2x
    (web-stage/zoomed.json) beside their 1x or in place of it."""
    names = set(json.loads((build / "assets/art/pictures.json").read_text(encoding="utf-8"))["pictures"])
    plan = build / "web-stage/zoomed.json"
    zoomed = json.loads(plan.read_text()) if plan.exists() else {"2x": [], "alone": []}
    return (names - set(zoomed["alone"])) | set(zoomed["2x"])


def pieces_of(build):
    """web-stage/pieces.json's table: picture -> its size and pieces (none: {})."""
    table = build / "web-stage/pieces.json"
    return json.loads(table.read_text())["pieces"] if table.exists() else {}


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        sys.exit(__doc__)
    build = Path(args[0])
    names = expected_pictures(build)
    pieces = pieces_of(build)
    # the files the packs must hold: a picture in pieces is its pieces' files
    files_wanted = (names - set(pieces)) | {p["file"] for n in names & set(pieces) for p in pieces[n]["pieces"]}
    packs = build / "web-stage/webp"
    found = {}
    for p in packs.rglob("*.png"):
        rel = p.relative_to(packs)
        found.setdefault(rel.relative_to(rel.parts[0]).with_suffix("").as_posix(), []).append(p)
    bad = [f"{n}: in {len(found.get(n, []))} packs" for n in sorted(files_wanted) if len(found.get(n, [])) != 1]
    whole = lambda n: n not in pieces or all(len(found.get(p["file"], [])) == 1 for p in pieces[n]["pieces"])
    pairs = [(n, build / "assets/art" / f"{n}.png") for n in sorted(names)
             if (n in pieces and whole(n)) or len(found.get(n, [])) == 1]

    table = build / "web-stage/patches.json"
    patches = json.loads(table.read_text())["patches"] if table.exists() else {}
    def ends(n, seen=()):  # following the bases ends at a whole picture in a pack
        if n in seen or len(found.get(n, [])) != 1:
            return False
        return n not in patches or ends(patches[n]["base"], seen + (n,))
    broken = {n for n in patches if not ends(n)}
    bad += [f"{n}: its bases loop or end in no pack" for n in sorted(broken)]
    files = {n: f[0] for n, f in found.items()}
    work = tempfile.TemporaryDirectory()

    def one(pair):
        name, png = pair
        shown = (put_together(name, pieces, files, work.name) if name in pieces
                 else composed(name, patches, files, work.name))
        if size_of(png) != size_of(shown):
            return name, None
        return name, measure(png, shown)

    # the patches' bases first, as each is composed once and used again
    depth = lambda n: 0 if n not in patches else 1 + depth(patches[n]["base"])
    todo = sorted((r for r in pairs if r[0] not in broken), key=lambda r: depth(r[0]))
    rows = []
    with ThreadPoolExecutor(max_workers=4) as pool:
        for d in sorted({depth(r[0]) for r in todo}):
            rows += list(pool.map(one, [r for r in todo if depth(r[0]) == d]))
    for name, f in rows:
        if f is None:
            bad.append(f"{name}: not the PNG's size")
        elif not within(f):
            bad.append(f"{name}: mean {f[0]:.2f} (at most {MEAN_TOLERANCE}), alpha off in {f[1]} pixels, "
                       f"{f[2]:.3%} of the pixels off by more than {SPOT_FUZZ} (at most {SPOT_SHARE:.1%})")
    if "--report" in sys.argv:
        for name, f in sorted((r for r in rows if r[1]), key=lambda r: -r[1][0])[:10]:
            print(f"{name}: mean {f[0]:.2f}, alpha off {f[1]}, off by more than {SPOT_FUZZ}: {f[2]:.3%}")
    if bad:
        print("check_pictures: the browser's pictures are not the PNGs:", *bad, sep="\n  ")
        sys.exit(1)
    print(f"check_pictures: {len(rows)} pictures within the tolerance (mean {MEAN_TOLERANCE}, "
          f"{SPOT_SHARE:.1%} beyond {SPOT_FUZZ}, alpha exact at 0 and 255, within "
          f"{ALPHA_EDGE_FUZZ} at edges and {ALPHA_SOFT_FUZZ} elsewhere)")


if __name__ == "__main__":
    main()
