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
from chara_girl import girl, girl_parts, BOX_TOP
from chara_looks import look, SCENE_KEYS

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art", "svg")

POSES = [("ls", "s", 1), ("lm1", "m", 1), ("lm2", "m", 2), ("la1", "a", 1), ("la2", "a", 2)]


def sprites():
    for N in range(1, 26):
        lk = look(N)
        for name, pose, fr in POSES:
            write(ROOT, "chara/m%d_%s" % (N, name), svg_doc(180, 240, girl(lk, pose, fr), anchor=(90, 240)))


def portrait_body(lk, k, sw_stage=4.0, expr="open"):
    """Bust-up of look lk in the sprite frame scaled by k; returns (group, geo)."""
    geo, hair_b, body, head_g = girl_parts(lk, sw=sw_stage / k, expr=expr, bot=BOX_TOP + 40, broad=1.4)
    return g(hair_b, body, head_g), geo


def portraits():
    W, H, k = 400, 520, 2.7
    for N in range(1, 17):
        lk = look(N)
        body, geo = portrait_body(lk, k)
        # torso bottom (box rim + 14) at the bottom edge, body centre at the middle
        tx = W / 2.0 - k * geo["tc"]
        ty = H - k * (BOX_TOP + 22)
        pic = g(body, transform="translate(%s %s) scale(%s)" % (n(tx), n(ty), n(k)))
        write(ROOT, "chara/portrait_m%d" % N, svg_doc(W, H, pic, anchor=(W / 2, H)))


GROUPS = {"chara": [sprites, portraits]}

if __name__ == "__main__":
    import chara_items
    GROUPS["item"] = [lambda: chara_items.items(ROOT)]
    if os.path.exists(os.path.join(os.path.dirname(os.path.abspath(__file__)), "chara_album.py")):
        import chara_album
        GROUPS["album"] = [lambda: chara_album.album(ROOT)]
        GROUPS["scene"] = [lambda: chara_album.scenes(ROOT)]
    want = sys.argv[1:] or list(GROUPS)
    for grp in want:
        for fn in GROUPS[grp]:
            fn()
