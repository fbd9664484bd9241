#!/usr/bin/env python3
"""Writes every picture of Pomrin, her items and the album:
  chara/m{N}_ls, _lm1, _lm2, _la1, _la2   sprite in her box (180 x 240, anchor bottom centre)
  chara/portrait_m{N}                      bust-up for story scenes (400 x 520, anchor bottom centre)
  item/...                                 the three item kinds and the absorb sparkles
  album/..., scene/...                     album pictures, icons, ending pages and ending scenes
Usage: gen_chara.py [group ...]   (groups: chara item album scene; default all)"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chara_svg import *
from chara_girl import girl, girl_parts, BOX_TOP, FACES
from chara_looks import look, SCENE_KEYS

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art", "svg")

SPRITE_FACES = ("surprise", "laughing")
POSES = [("ls", "s", 1), ("lm1", "m", 1), ("lm2", "m", 2), ("la1", "a", 1), ("la2", "a", 2)]


def sprites():
    for N in range(1, 26):
        lk = look(N)
        for name, pose, fr in POSES:
            write(ROOT, "chara/m%d_%s" % (N, name), svg_doc(180, 240, girl(lk, pose, fr, digits=False), anchor=(90, 240)))
        # faces for the growth screen's reactions, on the standing sprite
        for face in SPRITE_FACES:
            write(ROOT, "chara/m%d_ls_%s" % (N, face), svg_doc(180, 240, girl(lk, "s", 1, expr=face, digits=False), anchor=(90, 240)))


def portrait_body(lk, k, sw_stage=4.0, expr="open", bot=BOX_TOP + 40):
    """Bust-up of look lk in the sprite frame scaled by k; returns (group, geo)."""
    geo, hair_b, body, head_g = girl_parts(lk, sw=sw_stage / k, expr=expr, bot=bot, broad=1.4, hold=True)
    return g(hair_b, body, head_g), geo


def portrait_frame(lk, W=400, H=520, k=2.7):
    """(tx, ty, bottom in sprite units): one scale for every look, so the child is small
    in the frame and the grown woman fills it; the top of her head goes up as she grows."""
    from chara_girl import frame_geo
    geo = frame_geo(lk)
    head_top = geo["hy"] - geo["hr"] * 1.28          # top of the hair, in sprite units
    top_y = 150 - 92 * (lk.g or 0.0)                 # where it sits in the portrait
    ty = top_y - k * head_top
    tx = W / 2.0 - k * geo["tc"] + 12
    return tx, ty, (H - ty) / k + 4


def portrait(N, face):
    W, H, k = 400, 520, 2.7
    lk = look(N)
    tx, ty, bot = portrait_frame(lk, W, H, k)
    body, geo = portrait_body(lk, k, expr=face, bot=bot)
    pic = g(body, transform="translate(%s %s) scale(%s)" % (n(tx), n(ty), n(k)))
    return svg_doc(W, H, pic, anchor=(W / 2, H))


def portraits():
    """portrait_m{N}_{face} for every look and face; portrait_m{N} is the smile."""
    for N in range(1, 26):
        for face in FACES:
            doc = portrait(N, face)
            write(ROOT, "chara/portrait_m%d_%s" % (N, face), doc)
            if face == "smile":
                write(ROOT, "chara/portrait_m%d" % N, doc)


POSE_DESC = {"ls": "standing", "lm1": "walking frame 1", "lm2": "walking frame 2",
             "la1": "happy hop frame 1 (eyes ^ ^, heart)", "la2": "happy hop frame 2 (higher, hearts and sparkles)"}


def inventory():
    """docs/art_inventory_chara.md: every picture made here, its size, anchor and content."""
    import re
    import xml.etree.ElementTree as ET
    import chara_album
    from chara_looks import ENDINGS
    rows = []
    for grp in ("chara", "item", "album", "scene"):
        d = os.path.join(ROOT, grp)
        names = sorted((f[:-4] for f in os.listdir(d) if f.endswith(".svg")),
                       key=lambda s: [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", s)])
        for name in names:
            root = ET.parse(os.path.join(d, name + ".svg")).getroot()
            w, h = root.get("width"), root.get("height")
            anchor = root.get("data-anchor") or "0 0"
            rows.append(("%s/%s" % (grp, name), "%s x %s" % (w, h), anchor, describe(grp, name, chara_album, ENDINGS)))
    out = ["# Character, item and album pictures", "",
           "Made by `tools/art/gen_chara.py` (parts in `tools/art/chara_*.py`); run it to rewrite every SVG below.",
           "Sizes are stage units at 1x; the anchor is the point that sits at the node's position.",
           "Look N belongs to scene id N (1 `def`, 2..16 `cu1`..`co5`, 17..25 `end1`..`end9`).",
           "She faces left; mirror the sprite when she walks right.", "",
           "| picture | size | anchor | shows |", "|---|---|---|---|"]
    out += ["| `%s` | %s | %s | %s |" % r for r in rows]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "art_inventory_chara.md")
    with open(path, "w", encoding="utf-8") as fh:
        fh.write("\n".join(out) + "\n")


def describe(grp, name, chara_album, ENDINGS):
    import re
    m = re.fullmatch(r"m(\d+)_ls_(\w+)", name)
    if grp == "chara" and m:
        N = int(m.group(1))
        return "Pomrin in her box, look %d (`%s`), standing, %s face (growth-screen reactions)" % (N, SCENE_KEYS[N], m.group(2))
    m = re.fullmatch(r"m(\d+)_(l\w+)", name)
    if grp == "chara" and m:
        N = int(m.group(1))
        return "Pomrin in her box, look %d (`%s`: %s), %s" % (N, SCENE_KEYS[N], look(N).desc, POSE_DESC[m.group(2)])
    m = re.fullmatch(r"portrait_m(\d+)(?:_(\w+))?", name)
    if m:
        N = int(m.group(1))
        return "bust-up for the story scene, look %d (`%s`: %s), %s face" % (N, SCENE_KEYS[N], look(N).desc,
                                                                            m.group(2) or "smile")
    items = {"cosu1": "pink heart candy with a ribbon (cute item)", "cosu2": "coral star fruit with a flame glint (passion item)",
             "cosu3": "sky-blue crystal drop with a crescent shine (cool item)"}
    m = re.fullmatch(r"(cosu\d)_lm(\d)", name)
    if m:
        return "%s, loop frame %s" % (items[m.group(1)], m.group(2))
    m = re.fullmatch(r"sparkle(\d)", name)
    if m:
        return ("absorb sparkles %s of 3: " % m.group(1)) + {"1": "one big twinkle", "2": "a ring of twinkles opening",
                                                             "3": "fading dots and twinkles"}[m.group(1)]
    m = re.fullmatch(r"m(\d+)", name)
    if grp == "album" and m:
        N = int(m.group(1))
        return "album picture of scene `%s` in a taped frame: %s" % (SCENE_KEYS[N], chara_album.ALBUM_DESC[N])
    m = re.fullmatch(r"icon_m(\d+)", name)
    if m:
        N = int(m.group(1))
        return "album entry icon: her face in look %d (`%s`), round frame" % (N, SCENE_KEYS[N])
    if name == "icon_closed":
        return "album entry icon, locked: a closed cardboard box with a ?"
    m = re.fullmatch(r"detail_(\d)", name)
    if m:
        e = int(m.group(1))
        return "ending page card: title label END %d %s, the picture of %s, and the notes panel (x 56..504, y 508..720) where the game writes a few lines about that future" % (e, ENDINGS[e][0], ENDINGS[e][1])
    if name == "detail_bonus":
        return "bonus page: the base girl cheering in her box, her nine futures around her, ありがとう！"
    m = re.fullmatch(r"end(\d)", name)
    if m:
        e = int(m.group(1))
        return ("full-stage place of ending %s (%s) without her: %s; the ending scene shows her portrait "
                "`chara/portrait_m%d_{face}` over it, and the place's own things stand above her head and at "
                "both sides, clear of the dialogue box" % (ENDINGS[e][0], ENDINGS[e][1], chara_album.ALBUM_DESC[16 + e], 16 + e))
    return ""


GROUPS = {"chara": [sprites, portraits], "doc": [inventory]}

if __name__ == "__main__":
    import chara_items
    GROUPS["item"] = [lambda: chara_items.items(ROOT)]
    if os.path.exists(os.path.join(os.path.dirname(os.path.abspath(__file__)), "chara_album.py")):
        import chara_album
        GROUPS["album"] = [lambda: chara_album.album(ROOT)]
        GROUPS["scene"] = [lambda: chara_album.scenes(ROOT)]
    if any(a in ("-h", "--help") for a in sys.argv[1:]):
        print(__doc__)
        sys.exit(0)
    want = sys.argv[1:] or list(GROUPS)
    unknown = [g for g in want if g not in GROUPS]
    if unknown:
        print("unknown group %s; groups: %s" % (", ".join(unknown), " ".join(GROUPS)), file=sys.stderr)
        sys.exit(2)
    # the inventory reads the SVGs back: write every picture first
    want.sort(key=lambda grp: grp == "doc")
    for grp in want:
        for fn in GROUPS[grp]:
            fn()
