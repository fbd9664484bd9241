"""Her pictures for the growth screen and the story scenes:
  chara/m{N}_ls, _lm1, _lm2, _la1, _la2   sprite in her box (180 x 240 + STAND, anchor bottom centre)
  chara/m{N}_ls_surprise, _ls_laughing    the growth screen's reaction faces
  chara/portrait_m{N}_{face}              bust-up for story scenes (400 x 520, anchor bottom centre)"""
import math

from .chara_svg import g, n, svg_doc, write
from .girl import BOX_TOP, FACES, FRAMES, frame_geo, girl, girl_parts
from .looks import look, stand as stand_of
from .paths import svg_root

SPRITE_FACES = ("surprise", "laughing")
POSES = [("ls", "s", 1), ("lm1", "m", 1), ("lm2", "m", 2), ("la1", "a", 1), ("la2", "a", 2)]


def sprite_doc(N, pose, fr, expr=None):
    """A box sprite of look N: 180 wide, taller by how far she stands at her level, anchored
    at the bottom centre of her box."""
    stand = stand_of(N)
    body = girl(look(N), pose, fr, expr=expr, digits=False, stand=stand)
    return svg_doc(180, 240 + stand, g(body, transform="translate(0 %s)" % stand) if stand else body,
                   anchor=(90, 240 + stand))


def sprites():
    for N in range(1, 26):
        for name, pose, fr in POSES:
            write(svg_root(), "chara/m%d_%s" % (N, name), sprite_doc(N, pose, fr))
        # faces for the growth screen's reactions, on the standing sprite
        for face in SPRITE_FACES:
            write(svg_root(), "chara/m%d_ls_%s" % (N, face), sprite_doc(N, "s", 1, face))


def portrait_body(lk, k, sw_stage=4.0, expr="open", bot=BOX_TOP + 40):
    """Bust-up of look lk in the sprite frame scaled by k; returns (group, geo)."""
    geo, hair_b, body, head_g = girl_parts(lk, sw=sw_stage / k, expr=expr, bot=bot, broad=1.4, hold=True)
    return g(hair_b, body, head_g), geo


def portrait_frame(lk, W=400, H=520, k=2.7):
    """(tx, ty, bottom in sprite units): one scale for every look, so the child is small
    in the frame and the grown woman fills it; the top of her head goes up as she grows."""
    geo = frame_geo(lk)
    head_top = geo["hy"] - geo["hr"] * 1.28          # top of the hair, in sprite units
    top_y = 150 - 92 * (lk.g or 0.0)                 # where it sits in the portrait
    ty = top_y - k * head_top
    tx = W / 2.0 - k * geo["tc"] + 12
    return tx, ty, (H - ty) / k + 4


def portrait(N, face, crop=None):
    """The 400 x 520 bust-up of look N with face (an expression such as "smile+blink"); crop
    (x0, y0, x1, y1) keeps only that part of it, anchored so that it lies exactly over the
    whole portrait when both are shown at one point."""
    W, H, k = 400, 520, 2.7
    lk = look(N)
    tx, ty, bot = portrait_frame(lk, W, H, k)
    body, geo = portrait_body(lk, k, expr=face, bot=bot)
    pic = g(body, transform="translate(%s %s) scale(%s)" % (n(tx), n(ty), n(k)))
    if crop is None:
        return svg_doc(W, H, pic, anchor=(W / 2, H))
    x0, y0, x1, y1 = crop
    return svg_doc(x1 - x0, y1 - y0, g(pic, transform="translate(%d %d)" % (-x0, -y0)),
                   anchor=(W / 2 - x0, H - y0))


# the part of the head that a blink or a word changes (eyes with their lashes, cheeks and
# mouth), in head units round the head's centre
FACE_AREA = (-37, -17, 29, 44)


def face_crop(N):
    """The face area of look N's portrait in whole portrait units (x0, y0, x1, y1)."""
    k = 2.7
    lk = look(N)
    tx, ty, _ = portrait_frame(lk, 400, 520, k)
    geo = frame_geo(lk)
    s = geo["hr"] / 40.0 * k
    cx, cy = tx + k * geo["hx"], ty + k * geo["hy"]
    ax0, ay0, ax1, ay1 = FACE_AREA
    return (max(0, math.floor(cx + ax0 * s)), max(0, math.floor(cy + ay0 * s)),
            min(400, math.ceil(cx + ax1 * s)), min(520, math.ceil(cy + ay1 * s)))


def portraits():
    """portrait_m{N}_{face} for every look and face; portrait_m{N} is the smile. Its frames
    portrait_m{N}_{face}_blink (eyes closed) and _talk (mouth open) make her live in a scene:
    only her face area, drawn over the portrait, so they cost little to load."""
    for N in range(1, 26):
        crop = face_crop(N)
        for face in FACES:
            doc = portrait(N, face)
            write(svg_root(), "chara/portrait_m%d_%s" % (N, face), doc)
            if face == "smile":
                write(svg_root(), "chara/portrait_m%d" % N, doc)
            for frame in FRAMES:
                write(svg_root(), "chara/portrait_m%d_%s_%s" % (N, face, frame),
                      portrait(N, face + "+" + frame, crop))
