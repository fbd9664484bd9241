"""Pomrin herself, built from shared parts: feet, cardboard box, body and outfit, head,
face, hair and accessories. Every look is a Look (a dict of choices); girl() returns an
SVG group in the sprite frame (180 x 240, bottom centre of the box at 90, 240).

The head is drawn in its own frame (centre 0,0, radius 40) and placed with a transform,
so the face stays the same girl while she grows up (smaller head, longer body)."""
from .palette import (BLUSH, BOX, BOX_IN, BOX_SH, CORAL, CORAL_L, CREAM, EYE, HAIR, HAIR_HI,
    HAIR_SH, IRIS, LAV, LEMON, MINT, MOUTH, NAVY, OUT, PINK, PINK_L, SKIN, SKIN_SH, SKY, SKY_L,
    TAPE, TONGUE, WHITE)
from .chara_svg import (capsule, circle, ellipse, g, heart, n, path, poly, rect, sparkle, star,
    star_points, stroke_group, text)
import math
from collections import namedtuple

from .hands import arm, cheer_hand, grip_back, grip_front, limb, open_palm, rest_hand

BOX_TOP = 152          # front rim of the box
BOX_BOT = 226
BOX_L, BOX_R = 28, 138  # front face
BOX_DX, BOX_DY = 22, -10  # depth of the box (towards the back right)


class Look(dict):
    def __getattr__(self, k):
        return self.get(k)

    def copy_with(self, **kw):
        c = Look(self)
        c.update(kw)
        return c


def base_look(**kw):
    lk = Look(g=0.0, hair="short", hair_len=0, top="tee", top_col=CREAM, top_col2=HAIR_HI,
              sleeve=None, acc=[], mouth="cheeky", box_deco=[], shoes="#8e5f40",
              socks=WHITE, prop=None, hair_col=HAIR, hair_hi=HAIR_HI)
    lk.update(kw)
    return lk


# ---------------------------------------------------------------- geometry

# Body proportions of each age, (at the first look of the age, at its last): head radius,
# torso length, neck, half widths at the shoulders and the box rim, shoulder slope, in
# sprite units. The head shrinks against a longer body and broader shoulders at each step.
BODY_SETS = {
    "child": dict(g=(0.0, 0.3), hr=(48, 44.5), torso=(28, 35), neck=(2, 4.5), hw=(20, 23), bw=(24, 26), slope=(0, 2.4)),
    "teen": dict(g=(0.45, 0.75), hr=(40.5, 37.5), torso=(41, 48), neck=(6.5, 8.5), hw=(25.5, 28.5), bw=(27, 29),
                 slope=(4, 6)),
    "adult": dict(g=(1.0, 1.0), hr=(33, 33), torso=(56, 56), neck=(11, 11), hw=(31, 31), bw=(30, 30), slope=(8, 8)),
}


def body_set(lk):
    """The proportions of look lk: its age's set, placed within the set by lk.g."""
    bs = BODY_SETS[age_of(lk)]
    g0, g1 = bs["g"]
    t = 0.0 if g1 == g0 else min(1.0, max(0.0, ((lk.g or 0.0) - g0) / (g1 - g0)))
    return {k: a + (b - a) * t for k, (a, b) in bs.items() if k != "g"}


def frame_geo(lk, stand=0.0):
    """Where her parts sit in the sprite frame: shoulder line sy, body centre tc, head centre
    (hx, hy) and radius hr, with the proportions of her age. stand: how far she stands up
    out of her box (her hips and skirt show above the rim), in sprite units."""
    bs = body_set(lk)
    hr, torso_len, neck = bs["hr"], bs["torso"], bs["neck"]
    sy = BOX_TOP - torso_len - stand  # shoulder line
    tc = 84                           # body centre line
    hs = hr / 40.0
    # the chin rests a little into the neck, however long her face is
    hy = sy - neck - (chin_y(lk) - 4.1) * hs
    return dict(hr=hr, sy=sy, tc=tc, hx=tc - 2, hy=hy, neck=neck, g=lk.g or 0.0, torso=torso_len,
                slope=bs["slope"], hw=bs["hw"], bw=bs["bw"], age=age_of(lk), stand=stand)


# ---------------------------------------------------------------- box

def box_back(sw, lk):
    L, R, T = BOX_L, BOX_R, BOX_TOP
    dx, dy = BOX_DX, BOX_DY
    inner = poly([(L, T), (L + dx, T + dy), (R + dx, T + dy), (R, T)], fill=BOX_IN, stroke=OUT,
                 stroke_width=sw, stroke_linejoin="round")
    # back flap leaning backwards
    flap = poly([(L + dx, T + dy), (R + dx, T + dy), (R + dx - 4, T + dy - 16), (L + dx + 6, T + dy - 14)],
                fill=BOX_SH, stroke=OUT, stroke_width=sw, stroke_linejoin="round")
    return flap + inner


def box_front(sw, lk):
    L, R, T, B = BOX_L, BOX_R, BOX_TOP, BOX_BOT
    dx, dy = BOX_DX, BOX_DY
    deco = lk.box_deco or []
    parts = []
    # side face (shaded)
    parts.append(poly([(R, T), (R + dx, T + dy), (R + dx, B + dy), (R, B)], fill=BOX_SH))
    # front face
    parts.append(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (L, T, R, T, R, B, L, B), fill=BOX))
    # soft shade under the rim
    parts.append(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (L + 2, T + 3, R - 2, T + 3, R - 2, T + 9, L + 2, T + 9),
                      fill=BOX_SH, stroke="none", opacity=0.45))
    # tape strip
    parts.append(rect(76, T, 16, 20, fill=TAPE, stroke_width=sw * 0.67))
    # front-left flap folded out, side flap folded out
    parts.append(poly([(L, T), (L + dx, T + dy), (L + 8, T - 16), (L - 14, T - 8)], fill=BOX))
    parts.append(poly([(R, T), (R + dx, T + dy), (R + dx + 13, T + dy + 6), (R + 12, T + 12)], fill=BOX_SH))
    # stickers and decorations
    for d in deco:
        parts.append(box_deco(d, sw))
    return stroke_group(*parts, sw=sw)


def box_deco(d, sw):
    s2 = sw * 0.67
    if d == "heart":
        return heart(54, 196, 9, fill=PINK, sw=s2)
    if d == "heart2":
        return heart(112, 206, 6, fill=PINK_L, sw=s2)
    if d == "star":
        return star(112, 192, 11, fill=CORAL, sw=s2)
    if d == "star2":
        return star(52, 208, 7, fill=LEMON, sw=s2)
    if d == "drop":
        return path("M58,180 C64,190 68,196 68,201 C68,207 63,211 58,211 C53,211 48,207 48,201 C48,196 52,190 58,180 Z",
                    fill=SKY, stroke=OUT, stroke_width=s2)
    if d == "snow":
        return g(*[path("M112,%s L112,%s" % (186, 210), stroke=SKY_L)] +
                 [path("M101,192 L123,204"), path("M101,204 L123,192")],
                 stroke=NAVY, stroke_width=s2 * 1.2, stroke_linecap="round")
    if d == "face":   # a little doodle face on the box
        return g(circle(104, 194, 1.8, fill=OUT, stroke="none"), circle(118, 194, 1.8, fill=OUT, stroke="none"),
                 path("M106,200 Q111,205 116,200", stroke=OUT, stroke_width=s2))
    if d == "pom":    # the name tag
        return g(rect(44, 186, 26, 14, fill=CREAM, rx=3, stroke_width=s2),
                 path("M49,193 L65,193", stroke=BOX_SH, stroke_width=s2))
    if d == "frill":
        pts = "".join("Q%s,%s %s,%s " % (BOX_L + 5.5 + 11 * i, BOX_BOT + 8, BOX_L + 11 * (i + 1), BOX_BOT)
                      for i in range(10))
        return path("M%s,%s %s Z" % (BOX_L, BOX_BOT, pts), fill=WHITE, stroke=OUT, stroke_width=s2)
    if d == "ribbon":
        return g(path("M28,176 L138,176 L138,186 L28,186 Z", fill=PINK, stroke=OUT, stroke_width=s2),
                 bow(58, 181, 11, PINK, s2))
    if d == "stripe":
        return g(path("M28,178 L138,178 L138,186 L28,186 Z", fill=CORAL, stroke=OUT, stroke_width=s2),
                 path("M138,178 L160,168 L160,176 L138,186 Z", fill="#e0764c", stroke=OUT, stroke_width=s2))
    if d == "navyline":
        return g(path("M28,212 L138,212 L138,218 L28,218 Z", fill=NAVY, stroke=OUT, stroke_width=s2))
    if d == "straps":
        return g(path("M50,152 L50,226", stroke="#8e5f40", stroke_width=7),
                 path("M112,152 L112,226", stroke="#8e5f40", stroke_width=7),
                 rect(44, 196, 12, 10, fill=LEMON, rx=2, stroke_width=s2),
                 rect(106, 196, 12, 10, fill=LEMON, rx=2, stroke_width=s2))
    if d == "window":  # rocket window and fins
        return g(circle(56, 190, 14, fill=SKY_L, stroke_width=sw), circle(56, 190, 8, fill=SKY, stroke="none"),
                 path("M50,184 Q54,181 58,182", stroke=WHITE, stroke_width=2.5),
                 path("M28,196 L10,222 L28,222 Z", fill=CORAL, stroke=OUT, stroke_width=sw),
                 path("M160,186 L176,212 L160,214 Z", fill=CORAL, stroke=OUT, stroke_width=sw))
    if d == "cake":
        return g(rect(96, 192, 26, 16, fill=PINK_L, rx=3, stroke_width=s2),
                 path("M96,198 Q102,202 109,198 Q115,202 122,198", stroke=PINK, stroke_width=s2),
                 circle(109, 189, 3.5, fill="#ff6b81", stroke_width=s2))
    if d == "cup":
        return g(path("M98,190 L120,190 L117,208 L101,208 Z", fill=CREAM, stroke_width=s2),
                 path("M120,194 Q127,196 119,203", stroke_width=s2),
                 path("M104,184 Q102,180 106,176 M112,184 Q110,180 114,176", stroke=BOX_SH, stroke_width=s2))
    if d == "crayon":
        return g(path("M96,208 L116,188 L122,194 L102,214 Z", fill=LAV, stroke_width=s2),
                 path("M96,208 L92,218 L102,214 Z", fill=PINK, stroke_width=s2))
    if d == "ball":
        return football(110, 198, 11, s2)
    if d == "atom":
        return g(ellipse(110, 198, 12, 5, stroke=NAVY, stroke_width=s2),
                 ellipse(110, 198, 12, 5, stroke=NAVY, stroke_width=s2, transform="rotate(60 110 198)"),
                 ellipse(110, 198, 12, 5, stroke=NAVY, stroke_width=s2, transform="rotate(-60 110 198)"),
                 circle(110, 198, 2.5, fill=CORAL, stroke="none"))
    if d == "mic":
        return star(110, 196, 11, fill=LEMON, sw=s2) + star(56, 206, 6, fill=PINK, sw=s2)
    return ""


def bow(cx, cy, s, col, sw, tails=True):
    """A ribbon bow centred on (cx, cy), about 2s wide."""
    parts = []
    if tails:
        parts.append(path("M%s,%s L%s,%s L%s,%s Z" % (n(cx - 1), n(cy), n(cx - s * 0.6), n(cy + s * 1.0),
                                                        n(cx - s * 0.2), n(cy + s * 0.9)), fill=col))
        parts.append(path("M%s,%s L%s,%s L%s,%s Z" % (n(cx + 1), n(cy), n(cx + s * 0.6), n(cy + s * 1.0),
                                                        n(cx + s * 0.2), n(cy + s * 0.9)), fill=col))
    parts.append(path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(n(v) for v in (
        cx, cy, cx - s * 0.4, cy - s * 0.8, cx - s * 1.1, cy - s * 0.6, cx - s * 1.0, cy,
        cx - s * 1.1, cy + s * 0.6, cx - s * 0.4, cy + s * 0.7, cx, cy)), fill=col))
    parts.append(path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(n(v) for v in (
        cx, cy, cx + s * 0.4, cy - s * 0.8, cx + s * 1.1, cy - s * 0.6, cx + s * 1.0, cy,
        cx + s * 1.1, cy + s * 0.6, cx + s * 0.4, cy + s * 0.7, cx, cy)), fill=col))
    parts.append(ellipse(cx, cy, s * 0.28, s * 0.32, fill=col))
    return stroke_group(*parts, sw=sw)


# ---------------------------------------------------------------- feet

def feet(sw, lk, pose, frame):
    parts = []
    # (x, lift) for the two feet
    if pose == "m":
        spots = [(56, 5), (104, 0)] if frame == 1 else [(64, 0), (98, 5)]
    elif pose == "a":
        spots = [(62, 2), (100, 2)] if frame == 1 else [(60, 4), (102, 4)]
    else:
        spots = [(62, 0), (100, 0)]
    for x, lift in spots:
        y = 234 - lift
        parts.append(capsule(x + 4, 222, x + 3, y - 2, 8, lk.socks or SKIN, sw * 0.8))
        if "knee" in (lk.acc or []) and x < 80:
            parts.append(rect(x - 1.5, 226 - lift, 10, 5, rx=2.5, fill="#ffe3b8", stroke=OUT, stroke_width=sw * 0.45))
        parts.append(path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(n(v) for v in (
            x + 12, y + 4, x + 12, y - 6, x - 2, y - 8, x - 8, y - 1,
            x - 11, y + 3, x - 8, y + 5, x + 12, y + 4)),
            fill=lk.shoes, stroke=OUT, stroke_width=sw, stroke_linejoin="round"))
        parts.append(path("M%s,%s Q%s,%s %s,%s" % (n(x - 5), n(y - 2), n(x - 2), n(y - 5), n(x + 2), n(y - 5)),
                          stroke=WHITE, stroke_width=1.8, stroke_linecap="round", opacity=0.7))
    return g(*parts)


# ---------------------------------------------------------------- body and outfit

# where a top is drawn: centre x, shoulder y, half widths at the shoulders and the box rim, the
# bottom y, outline widths (body, details), colour, lettering allowed, top kind
TopFrame = namedtuple("TopFrame", "tc sy hw bw bot sw s2 col digits t")


def _top_tee(parts, lk, c):
    tc, sy, s2 = c.tc, c.sy, c.s2
    parts.append(path("M%s,%s Q%s,%s %s,%s" % (n(tc - 11), n(sy), n(tc - 2), n(sy + 10), n(tc + 8), n(sy)),
                      fill=SKIN, stroke_width=s2))
    parts.append(star(tc + 6, sy + 22, 6, fill=lk.top_col2, sw=s2))


def _top_blouse(parts, lk, c):
    tc, sy, bw, bot, s2, t = c.tc, c.sy, c.bw, c.bot, c.s2, c.t
    c2 = lk.top_col2
    parts.append(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(n(v) for v in (
        tc - 13, sy, tc - 14, sy + 12, tc - 2, sy + 10, tc + 10, sy + 12, tc + 9, sy)), fill=c2,
        stroke_width=s2))
    if t in ("dress", "idol"):
        for i in range(5):
            x = tc - bw + 4 + i * (2 * bw - 8) / 4.0
            parts.append(circle(x, bot - 10, 2.2, fill=WHITE, stroke_width=s2 * 0.8))
    parts.append(bow(tc - 2, sy + 9, 7 + 2 * lk.g, lk.bow_col or PINK, s2, tails=(t != "blouse")))
    if t == "idol":
        parts.append(star(tc + 12, sy + 24, 5, fill=LEMON, sw=s2))


def _top_hoodie(parts, lk, c):
    tc, sy, hw, bw, bot, sw, s2, digits, t = c.tc, c.sy, c.hw, c.bw, c.bot, c.sw, c.s2, c.digits, c.t
    if t == "hoodie":
        # hood behind the neck
        parts.insert(1, path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(n(v) for v in (
            tc - 16, sy + 2, tc - 2, sy - 14, tc + 16, sy + 2, tc, sy + 8, tc - 16, sy + 2)),
            fill=lk.top_col2, stroke_width=sw))
        parts.append(path("M%s,%s Q%s,%s %s,%s" % (n(tc - 11), n(sy + 1), n(tc - 2), n(sy + 9), n(tc + 8), n(sy + 1)),
                          fill=lk.top_col2, stroke_width=s2))
        parts.append(path("M%s,%s L%s,%s M%s,%s L%s,%s" % (n(tc - 7), n(sy + 6), n(tc - 8), n(sy + 20),
                                                          n(tc + 4), n(sy + 6), n(tc + 5), n(sy + 20)),
                          stroke_width=s2))
        parts.append(circle(tc - 8, sy + 21, 1.8, fill=WHITE, stroke_width=s2 * 0.8))
        parts.append(circle(tc + 5, sy + 21, 1.8, fill=WHITE, stroke_width=s2 * 0.8))
    else:
        parts.append(path("M%s,%s L%s,%s L%s,%s" % (n(tc - 10), n(sy), n(tc - 2), n(sy + 10), n(tc + 7), n(sy)),
                          fill=WHITE, stroke_width=s2))
        parts.append(path("M%s,%s L%s,%s" % (n(tc - hw + 4), n(sy + 4), n(tc - bw + 3), n(bot)),
                          stroke=WHITE, stroke_width=4))
        if digits:
            parts.append(text(tc + 4, sy + 36, lk.number or "10", 16, fill=WHITE, weight=800,
                              stroke=OUT, stroke_width=s2 * 0.8, paint_order="stroke"))
        else:   # the walking sprite is mirrored: a team star reads the same both ways
            parts.append(star(tc + 3, sy + 30, 8, fill=WHITE, sw=s2 * 0.8))


def _top_jacket(parts, lk, c):
    tc, sy, bot, s2, col, t = c.tc, c.sy, c.bot, c.s2, c.col, c.t
    inner = lk.top_col2
    parts.append(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (n(tc - 12), n(sy), n(tc - 2), n(bot), n(tc + 8), n(bot), n(tc + 8), n(sy)),
                      fill=inner, stroke_width=s2))
    # lapels
    parts.append(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (n(tc - 14), n(sy), n(tc - 4), n(sy + 10), n(tc - 10), n(sy + 14), n(tc - 4), n(bot)),
                      fill=col, stroke_width=s2))
    parts.append(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (n(tc + 10), n(sy), n(tc + 1), n(sy + 10), n(tc + 8), n(sy + 14), n(tc + 3), n(bot)),
                      fill=col, stroke_width=s2))
    if t == "jacket":
        parts.append(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (n(tc - 4), n(sy + 3), n(tc + 1), n(sy + 3), n(tc), n(sy + 22), n(tc - 3), n(sy + 22)),
                          fill=lk.tie or SKY, stroke_width=s2 * 0.8))
        parts.append(circle(tc + 10, sy + 28, 1.8, fill=LEMON, stroke_width=s2 * 0.8))
    if t in ("labcoat",):
        parts.append(rect(tc + 10, sy + 20, 9, 7, fill=WHITE, stroke_width=s2 * 0.8))
        parts.append(path("M%s,%s L%s,%s" % (n(tc + 13), n(sy + 17), n(tc + 13), n(sy + 23)), stroke=SKY, stroke_width=2))
    if t == "chef":
        for yy in (sy + 14, sy + 26):
            parts.append(circle(tc - 8, yy, 1.8, fill=WHITE, stroke_width=s2 * 0.8))
            parts.append(circle(tc + 12, yy, 1.8, fill=WHITE, stroke_width=s2 * 0.8))


def _top_apron(parts, lk, c):
    tc, sy, bot, s2 = c.tc, c.sy, c.bot, c.s2
    parts.append(path("M%s,%s Q%s,%s %s,%s" % (n(tc - 11), n(sy), n(tc - 2), n(sy + 10), n(tc + 8), n(sy)),
                      fill=SKIN, stroke_width=s2))
    parts.append(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (n(tc - 14), n(sy + 14), n(tc + 10), n(sy + 14), n(tc + 14), n(bot), n(tc - 18), n(bot)),
                      fill=lk.top_col2, stroke_width=s2))
    parts.append(path("M%s,%s L%s,%s M%s,%s L%s,%s" % (n(tc - 13), n(sy + 14), n(tc - 10), n(sy + 1),
                                                      n(tc + 9), n(sy + 14), n(tc + 6), n(sy + 1)),
                      stroke=lk.top_col2, stroke_width=3))
    parts.append(heart(tc - 2, sy + 24, 4, fill=PINK, sw=s2))


def _top_explorer(parts, lk, c):
    tc, sy, hw, bot, s2 = c.tc, c.sy, c.hw, c.bot, c.s2
    parts.append(path("M%s,%s L%s,%s L%s,%s Z" % (n(tc - 11), n(sy), n(tc - 2), n(sy + 12), n(tc + 8), n(sy)),
                      fill=SKIN, stroke_width=s2))
    parts.append(path("M%s,%s L%s,%s" % (n(tc - 2), n(sy + 12), n(tc - 2), n(bot)), stroke_width=s2))
    parts.append(rect(tc - 18, sy + 18, 11, 10, fill=lk.top_col2, rx=2, stroke_width=s2))
    parts.append(rect(tc + 4, sy + 18, 11, 10, fill=lk.top_col2, rx=2, stroke_width=s2))
    parts.append(path("M%s,%s L%s,%s" % (n(tc + hw - 6), n(sy + 2), n(tc - 12), n(bot)), stroke="#8e5f40", stroke_width=5))


def _top_space(parts, lk, c):
    tc, sy, s2 = c.tc, c.sy, c.s2
    parts.append(rect(tc - 14, sy + 14, 24, 16, fill=WHITE, rx=4, stroke_width=s2))
    parts.append(circle(tc - 8, sy + 22, 2.6, fill=CORAL, stroke_width=s2 * 0.7))
    parts.append(circle(tc, sy + 22, 2.6, fill=SKY, stroke_width=s2 * 0.7))
    parts.append(rect(tc - 16, sy - 2, 30, 7, fill=NAVY, rx=3, stroke_width=s2))


def _top_gown(parts, lk, c):
    tc, sy, bw, bot, s2 = c.tc, c.sy, c.bw, c.bot, c.s2
    parts.append(path("M%s,%s Q%s,%s %s,%s" % (n(tc - 14), n(sy + 4), n(tc - 2), n(sy + 14), n(tc + 10), n(sy + 4)),
                      fill=SKIN, stroke_width=s2))
    for i in range(6):
        parts.append(circle(tc - 14 + i * 4.8, sy + 6 + (abs(2.5 - i) * -1.2) + 5, 1.9, fill=WHITE, stroke_width=s2 * 0.7))
    parts.append(path("M%s,%s Q%s,%s %s,%s" % (n(tc - bw + 2), n(bot - 8), n(tc), n(bot - 14), n(tc + bw - 2), n(bot - 8)),
                      stroke="#e8dcd0", stroke_width=s2))


def _top_vest(parts, lk, c):
    tc, sy, hw, bw, bot, s2 = c.tc, c.sy, c.hw, c.bw, c.bot, c.s2
    parts.append(path("M%s,%s L%s,%s L%s,%s Z" % (n(tc - 12), n(sy), n(tc - 2), n(sy + 9), n(tc + 9), n(sy)),
                      fill=WHITE, stroke_width=s2))
    parts.append(path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (
        tc - hw + 9, sy + 2, tc - 5, sy + 16, tc - 2, bot, tc - bw + 7, bot, tc - hw + 4, sy + 16, tc - hw + 7, sy + 4)),
        fill=lk.top_col2, stroke_width=s2))
    parts.append(path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (
        tc + hw - 9, sy + 2, tc + 1, sy + 16, tc - 2, bot, tc + bw - 7, bot, tc + hw - 4, sy + 16, tc + hw - 7, sy + 4)),
        fill=lk.top_col2, stroke_width=s2))
    parts.append(circle(tc - 1, sy + 24, 1.7, fill=LEMON, stroke_width=s2 * 0.7))


def _top_yukata(parts, lk, c):
    tc, sy, hw, s2 = c.tc, c.sy, c.hw, c.s2
    c2 = lk.top_col2
    parts.append(path("M%s,%s L%s,%s L%s,%s" % (n(tc - 12), n(sy), n(tc + 4), n(sy + 18), n(tc + 8), n(sy)),
                      fill=SKIN, stroke_width=s2))
    parts.append(path("M%s,%s L%s,%s" % (n(tc - 12), n(sy), n(tc + 4), n(sy + 18)), stroke=c2, stroke_width=4))
    parts.append(path("M%s,%s L%s,%s" % (n(tc + 8), n(sy), n(tc + 2), n(sy + 12)), stroke=c2, stroke_width=4))
    parts.append(rect(tc - hw - 1, sy + 22, 2 * hw + 2, 10, fill=lk.obi or LAV, stroke_width=s2))
    for (x, y) in ((tc - 14, sy + 12), (tc + 14, sy + 14), (tc + 6, sy + 38)):
        parts.append(circle(x, y, 2.4, fill=WHITE, stroke="none"))


def _top_track(parts, lk, c):
    tc, sy, hw, bw, bot, s2 = c.tc, c.sy, c.hw, c.bw, c.bot, c.s2
    parts.append(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (n(tc - 12), n(sy - 3), n(tc - 2), n(sy + 6), n(tc + 9), n(sy - 3), n(tc - 2), n(sy + 1)),
                      fill=lk.top_col2, stroke_width=s2))
    parts.append(path("M%s,%s L%s,%s" % (n(tc - 2), n(sy + 6), n(tc - 2), n(bot)), stroke_width=s2))
    parts.append(path("M%s,%s L%s,%s" % (n(tc - 2), n(sy + 12), n(tc - 2), n(sy + 16)), stroke=LEMON, stroke_width=3))
    parts.append(path("M%s,%s L%s,%s M%s,%s L%s,%s" % (n(tc - hw + 3), n(sy + 6), n(tc - bw + 2), n(bot),
                                                      n(tc + hw - 3), n(sy + 6), n(tc + bw - 2), n(bot)),
                      stroke=WHITE, stroke_width=3.5))
    parts.append(path("M%s,%s l5,-3 M%s,%s l-4,-3" % (n(tc - 12), n(sy + 26), n(tc + 10), n(sy + 30)),
                      stroke=lk.top_col2, stroke_width=s2))


def _top_frill_apron(parts, lk, c):
    tc, sy, bot, s2 = c.tc, c.sy, c.bot, c.s2
    parts.append(path("M%s,%s Q%s,%s %s,%s" % (n(tc - 11), n(sy), n(tc - 2), n(sy + 10), n(tc + 8), n(sy)),
                      fill=SKIN, stroke_width=s2))
    ap = "M%s,%s L%s,%s L%s,%s " % (n(tc - 16), n(sy + 12), n(tc + 12), n(sy + 12), n(tc + 17), n(bot))
    xs = [tc + 17 - i * (34 + 4) / 6.0 for i in range(7)]
    for i in range(6):
        ap += "Q%s,%s %s,%s " % (n((xs[i] + xs[i + 1]) / 2.0), n(bot + 5), n(xs[i + 1]), n(bot))
    parts.append(path(ap + "Z", fill=WHITE, stroke_width=s2))
    parts.append(path("M%s,%s L%s,%s M%s,%s L%s,%s" % (n(tc - 15), n(sy + 12), n(tc - 11), n(sy + 1),
                                                      n(tc + 11), n(sy + 12), n(tc + 7), n(sy + 1)),
                      stroke=WHITE, stroke_width=3.5))
    parts.append(heart(tc - 2, sy + 22, 3.5, fill=PINK, sw=s2))


# top kind -> the function drawing its collar, buttons and trims over the body shape
TOP_DETAILS = {"tee": _top_tee, "blouse": _top_blouse, "dress": _top_blouse, "idol": _top_blouse,
               "hoodie": _top_hoodie, "jersey": _top_hoodie, "jacket": _top_jacket,
               "coat": _top_jacket, "labcoat": _top_jacket, "chef": _top_jacket,
               "suit": _top_jacket, "apron": _top_apron, "explorer": _top_explorer,
               "space": _top_space, "gown": _top_gown, "vest": _top_vest, "yukata": _top_yukata,
               "track": _top_track, "frill_apron": _top_frill_apron}


# tops whose skirt shows below the waist when she stands up in her box
SKIRTED = ("blouse", "dress", "idol", "gown", "frill_apron", "yukata", "apron")
BOTTOM_COL = "#9bb0d6"   # her trousers under the other tops


# tops whose skirt reaches down into the box however tall she stands
LONG_SKIRTS = ("gown", "dress", "idol", "yukata")


def lower_body(lk, geo, hem, bot, sw):
    """Her hips and legs above the rim when she stands up in her box, from just above the
    top's hem down to bot: trousers with a hip line and two legs, or a skirt over her legs."""
    tc = geo["tc"]
    y0 = hem - 10
    H = bot - y0
    if H < 8:
        return ""
    w0, wh = geo["bw"] - 2, geo["bw"] + 3   # waist and hips, half widths
    skirt = lk.top in SKIRTED or lk.bottom == "skirt"
    if not skirt:
        fill = lk.bottom_col or BOTTOM_COL
        yh, yc = y0 + H * 0.3, y0 + min(H * 0.45, 40)   # hips, crotch
        # the legs taper a little towards her knees, so that they read as legs, not a block
        taper = min(4.0, H * 0.05)
        d = ("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z" %
             tuple(n(v) for v in (
                 tc - w0, y0, tc + w0, y0, tc + wh + 1, y0 + H * 0.15, tc + wh, yh, tc + wh - 1 - taper, bot,
                 tc + 2, bot, tc, yc, tc - 2, bot, tc - wh + 1 + taper, bot, tc - wh, yh, tc - wh - 1, y0 + H * 0.15,
                 tc - w0, y0)))
        # the far leg in soft shade, and a pressed crease down each leg
        shade = ("M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (
            tc + 1, yc, tc + wh - 1, yh + 4, tc + wh - 2 - taper, bot, tc + 2, bot)))
        creases = [path("M%s,%s L%s,%s" % (n(tc + side * wh * 0.5), n(yc + 6), n(tc + side * (wh - taper) * 0.5), n(bot)),
                        stroke_width=sw * 0.5, opacity=0.35) for side in (-1, 1)] if H > 40 else []
        return g(path(d, fill=fill),
                 path(shade, fill=OUT, stroke="none", opacity=0.1),
                 *creases,
                 path("M%s,%s L%s,%s" % (n(tc - 1), n(hem + 2), n(tc - 1), n(yc - 4)), stroke_width=sw * 0.6))
    fill = (lk.skirt_col or lk.top_col) if lk.top in SKIRTED else (lk.bottom_col or lk.top_col2)
    ys = bot if lk.top in LONG_SKIRTS else min(bot, y0 + max(34.0, H * 0.5))
    ws = geo["bw"] + 12 * min(1.0, (ys - y0) / 40.0)
    parts = []
    if ys < bot:   # her legs under the skirt
        for side in (-1, 1):
            parts.append(limb(tc + side * 8, ys - 6, tc + side * 9, bot + 4, 12, 10, lk.legs or SKIN, sw * 1.2))
    hem_d = ""
    xs = [tc + ws - i * (2 * ws) / 6.0 for i in range(7)]
    for i in range(6):
        hem_d += "Q%s,%s %s,%s " % (n((xs[i] + xs[i + 1]) / 2.0), n(ys + 4), n(xs[i + 1]), n(ys))
    d = "M%s,%s L%s,%s L%s,%s %sZ" % (n(tc - w0), n(y0), n(tc + w0), n(y0), n(tc + ws), n(ys), hem_d)
    parts.append(path(d, fill=fill))
    for dx in (-0.5, 0.0, 0.5):   # soft folds
        parts.append(path("M%s,%s L%s,%s" % (n(tc + w0 * dx), n(hem + 4), n(tc + ws * dx * 1.1), n(ys)),
                          stroke_width=sw * 0.6, opacity=0.45))
    return g(*parts)


def torso(sw, lk, geo, bot=BOX_TOP + 14, digits=True):
    tc, sy, hw, bw = geo["tc"], geo["sy"], geo["hw"], geo["bw"]
    col = lk.top_col
    parts = []
    if geo.get("stand", 0) > 0:   # standing up in her box: the top ends at her hips
        hem = min(bot, sy + geo["torso"] + 8)
        parts.append(lower_body(lk, geo, hem, bot, sw * 0.67))
        bot = hem
    # neck
    parts.append(rect(tc - 8, sy - geo["neck"] - 8, 13, geo["neck"] + 14, fill=SKIN, stroke_width=sw))
    parts.append(path("M%s,%s Q%s,%s %s,%s" % (n(tc - 8), n(sy - 2), n(tc - 1), n(sy + 3), n(tc + 5), n(sy - 2)),
                      stroke="none", fill=SKIN_SH))
    # from about half-grown a waist shows under the chest
    pinch = max(0.0, geo.get("g", 0.0) - 0.4) * 14
    wy = sy + geo.get("torso", 40) * 0.78
    sl = geo.get("slope", 0.0)   # grown-up shoulders slope from the neck
    body_d = ("M%s,%s C%s,%s %s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s C%s,%s %s,%s %s,%s "
              "Q%s,%s %s,%s L%s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(n(v) for v in (
                  tc - hw, sy + 14 + sl, tc - hw, sy + 2 + sl, tc - hw + 6, sy + sl, tc - hw + 14, sy + sl * 0.75,
                  tc - 12, sy + sl * 0.1, tc - 1, sy, tc + 10, sy + sl * 0.1, tc + hw - 14, sy + sl * 0.75,
                  tc + hw - 6, sy + sl, tc + hw, sy + 2 + sl, tc + hw, sy + 14 + sl,
                  tc + hw - pinch, wy, tc + bw, max(bot, wy + 1), tc + bw, bot, tc - bw, bot,
                  tc - bw, max(bot, wy + 1), tc - hw + pinch, wy, tc - hw, sy + 14 + sl)))
    t = lk.top
    parts.append(path(body_d, fill=col))
    s2 = sw * 0.67
    detail = TOP_DETAILS.get(t)
    if detail:
        detail(parts, lk, TopFrame(tc, sy, hw, bw, bot, sw, s2, col, digits, t))
    if "straps" in (lk.acc or []):
        for x0 in (tc - hw + 8, tc + hw - 8):
            parts.append(path("M%s,%s L%s,%s" % (n(x0), n(sy), n(x0 + (2 if x0 < tc else -2)), n(bot)),
                              stroke=lk.strap_col or "#8e5f40", stroke_width=5))
    # scarf on top of the outfit
    if "scarf" in (lk.acc or []):
        sc = lk.scarf_col or SKY
        parts.append(path("M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(n(v) for v in (
            tc - 16, sy - 4, tc - 2, sy + 4, tc + 13, sy - 4, tc + 13, sy + 4, tc - 2, sy + 13, tc - 16, sy + 4)),
            fill=sc, stroke_width=s2))
        parts.append(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (
            tc + 4, sy + 5, tc + 12, sy + 4, tc + 14, sy + 24, tc + 6, sy + 24)), fill=sc, stroke_width=s2))
        parts.append(path("M%s,%s L%s,%s M%s,%s L%s,%s" % tuple(n(v) for v in (
            tc + 6, sy + 24, tc + 6, sy + 27, tc + 10, sy + 24, tc + 10, sy + 27)), stroke_width=s2 * 0.8))
    return stroke_group(*parts, sw=sw)


def arms(sw, lk, geo, pose):
    """Her arms in the box sprite: hands on the rim (standing, walking) or raised beside her
    head (happy). Returns (arms, (left hand, right hand))."""
    tc, sy, hw = geo["tc"], geo["sy"], geo["hw"]
    sleeve = lk.sleeve or lk.top_col
    aw = 11 + 1.5 * lk.g
    la = (tc - hw + 5, sy + 8)
    ra = (tc + hw - 5, sy + 8)
    if pose == "a":
        lh = (geo["hx"] - geo["hr"] - 8, geo["hy"] + 6)
        rh = (geo["hx"] + geo["hr"] + 8, geo["hy"] + 2)
    elif geo.get("stand", 0) > 24:   # standing tall: her hands by her hips
        hip = sy + geo["torso"] + 10
        lh = (tc - hw - 5, hip)
        rh = (tc + hw + 5, hip - 2)
    else:
        lh = (BOX_L + 14, BOX_TOP - 1)
        rh = (BOX_R - 8, BOX_TOP - 1)
    parts = []
    for side, (sx, sy2), (hx, hy) in ((-1, la, lh), (1, ra, rh)):
        # the elbow bends out a little from the straight line
        ex, ey = (sx + hx) / 2.0 + side * 4, (sy2 + hy) / 2.0 + (2 if pose == "a" else 0)
        parts.append(arm(sx, sy2, ex, ey, hx, hy, aw, sleeve, sw, sleeve_to=0.6 if lk.top in LONG_SLEEVES else 0.1))
    if "armband" in (lk.acc or []):
        (sx, sy2), (hx, hy) = ra, rh
        t0, t1 = 0.28, 0.42
        parts.append(capsule(sx + (hx - sx) * t0, sy2 + (hy - sy2) * t0, sx + (hx - sx) * t1, sy2 + (hy - sy2) * t1,
                             aw + 1, LEMON, sw * 0.7))
    return g(*parts), (lh, rh)


# tops with sleeves down the forearm
LONG_SLEEVES = ("hoodie", "jersey", "jacket", "coat", "labcoat", "chef", "suit", "space", "track", "yukata")


# which hand holds each prop: 0 her left (our left), 1 the other, 2 both
PROP_HAND = {"mic": 0, "bouquet": 0, "whisk": 0, "book": 0, "ball": 0, "map": 0, "tray": 1, "flask": 1,
             "driver": 1, "ball_r": 1, "rocket": 1, "flag": 1, "sewn_dress": 2, "boxpose": 2}


def hand_size(lk):
    return 1.0 - 0.12 * (lk.g or 0.0)


def hand_layers(sw, lk, spots, pose, prop):
    """Her hands at spots (left, right): (behind the prop, in front of it). A hand that holds
    prop grips it, the others rest on the rim (standing, walking) or cheer (happy)."""
    k, glove = hand_size(lk), lk.glove or None
    holds = PROP_HAND.get(prop, -1)
    behind, front = [], []
    for i, (hx, hy) in enumerate(spots):
        side = -1 if i == 0 else 1
        if holds in (i, 2) and prop != "boxpose":
            behind.append(grip_back(hx, hy, k, sw, glove))
            front.append(grip_front(hx, hy, k, sw, side, glove))
        elif pose == "a":
            front.append(cheer_hand(hx, hy, k, sw, side, glove))
        else:
            front.append(rest_hand(hx, hy, k, sw, glove))
    return g(*behind), g(*front)


# ---------------------------------------------------------------- ages
# She is drawn from one of three proportion sets, each with the face to match: a round
# child's face with big round eyes; a teen's slimmer cheeks, a longer chin and a first lash
# line; a woman's longer face with a jaw, narrower almond eyes with lashes, a nose line and
# tinted lips. The same hair, eye colour, highlights and smile keep her herself.
AGES = ("child", "teen", "adult")


def age_of(lk):
    """child for levels 0..2, teen for levels 3..5 (MAX), adult in her nine futures."""
    gr = lk.g or 0.0
    return "child" if gr < 0.4 else ("teen" if gr < 0.9 else "adult")


FaceSet = namedtuple("FaceSet", "jaw eye_y eye_rx eye_ry lash mouth_dy nose")
# jaw: 0 the round child's head .. 1 the woman's jaw; eyes (far, near) half sizes in head units
FACE_SETS = {
    "child": FaceSet(0.0, 5.0, (5.8, 6.6), (8.8, 9.4), "child", 0.0, "dot"),
    "teen": FaceSet(0.45, 6.0, (6.0, 6.8), (7.6, 8.1), "teen", 1.6, "dot"),
    "adult": FaceSet(1.0, 6.6, (6.6, 7.5), (6.9, 7.4), "adult", 4.2, "line"),
}

# The head outline from the crown round the near cheek, the chin and the far cheek; the
# child's and the woman's share one structure so a teen lies between them.
_HEAD_CHILD = ((24, -38, 40, -22, 40, 0), (40, 20, 28, 33, 6, 37), (-2, 38.5, -10, 38.5, -17, 35.5),
               (-33, 29, -40, 15, -40, 0), (-40, -22, -24, -38, 0, -38))
_HEAD_ADULT = ((24, -38, 39, -22, 39, -2), (39, 14, 31, 29, 15, 39), (7, 44.5, -5, 47, -13, 43.5),
               (-29, 36, -39, 17, -39, -2), (-39, -22, -24, -38, 0, -38))


def head_d(lk):
    """The head outline: round for the child, a longer face with a soft jaw as she grows."""
    t = FACE_SETS[age_of(lk)].jaw
    segs = [[a + (b - a) * t for a, b in zip(c, d)] for c, d in zip(_HEAD_CHILD, _HEAD_ADULT)]
    return "M0,-38 " + " ".join("C%s,%s %s,%s %s,%s" % tuple(n(v) for v in s) for s in segs) + " Z"


def chin_y(lk):
    """Lowest point of the head outline, in head units."""
    t = FACE_SETS[age_of(lk)].jaw
    return 38.5 + (46.6 - 38.5) * t


def eye_spots(lk):
    """(cx, cy, rx, ry, side) of her far (-1) and near (+1) eye, in head units."""
    fs = FACE_SETS[age_of(lk)]
    gr = lk.g or 0.0
    y = fs.eye_y + 0.6 * gr
    return [(-19, y, fs.eye_rx[0], fs.eye_ry[0], -1), (9, y, fs.eye_rx[1], fs.eye_ry[1], 1)]


FACES = ("smile", "surprise", "tears", "embarrassed", "determined", "laughing")
# older picture code asked for these names
FACE_ALIAS = {None: "smile", "open": "smile", "happy": "laughing", "wow": "surprise"}
# the frames that make a portrait live: eyes closed mid-blink, mouth open mid-word
FRAMES = ("blink", "talk")
BROW = "#4f3226"
TEAR = "#bfe6ff"
LIP = "#e88a8e"


def face_name(expr):
    """The face of an expression such as "smile", "tears+blink" or "wow"."""
    base = expr.split("+")[0] if expr else expr
    f = FACE_ALIAS.get(base, base)
    if f not in FACES:
        raise ValueError("unknown face %r" % (expr,))
    return f


def face_frames(expr):
    """The frame modifiers of an expression: a subset of FRAMES."""
    mods = set((expr or "").split("+")[1:])
    if mods - set(FRAMES):
        raise ValueError("unknown face frame in %r" % (expr,))
    return mods


def eye_open(parts, cx, cy, rx, ry, side, sw, look_dx=0.0, small=False):
    """One open eye: dark eye, warm iris, two highlights; small pupils for surprise."""
    if small:
        parts.append(ellipse(cx, cy, rx * 1.05, ry * 1.05, fill=WHITE, stroke=OUT, stroke_width=sw * 0.55))
        px = cx + look_dx
        parts.append(ellipse(px, cy + ry * 0.08, rx * 0.62, ry * 0.66, fill=EYE))
        parts.append(ellipse(px, cy + ry * 0.3, rx * 0.44, ry * 0.36, fill=IRIS))
        parts.append(circle(px + rx * 0.2, cy - ry * 0.22, rx * 0.26, fill=WHITE))
        return
    px = cx + look_dx
    parts.append(ellipse(cx, cy, rx, ry, fill=EYE))
    parts.append(ellipse(px, cy + ry * 0.35, rx * 0.72, ry * 0.5, fill=IRIS))
    parts.append(ellipse(px - rx * 0.2, cy + ry * 0.2, rx * 0.45, ry * 0.35, fill=EYE))
    parts.append(circle(px + rx * 0.28, cy - ry * 0.38, min(rx, ry) * 0.42, fill=WHITE))
    parts.append(circle(px - rx * 0.35, cy + ry * 0.45, min(rx, ry) * 0.2, fill=WHITE))


def lash(parts, cx, cy, rx, ry, side, sw, style, lift=2.6):
    """The upper lash line: a child's plain arc, a teen's with a flick, a woman's thick
    winged line with two lashes, a lid crease and a lower lash."""
    if style == "adult":
        lash_adult(parts, cx, cy, rx, ry, side, sw, lift)
        return
    ox = cx + side * (rx + 2.5)
    parts.append(path("M%s,%s Q%s,%s %s,%s L%s,%s" % tuple(n(v) for v in (
        cx - side * (rx + 0.5), cy - ry * 0.45, cx, cy - ry - lift, cx + side * (rx + 0.8), cy - ry * 0.5,
        ox, cy - ry * 0.42)), stroke=OUT, stroke_width=sw * 1.1, stroke_linecap="round",
        stroke_linejoin="round"))
    if style == "teen":
        parts.append(path("M%s,%s l%s,%s" % (n(cx + side * (rx + 0.5)), n(cy - ry * 0.6), n(side * 3.2), n(-2.6)),
                          stroke=OUT, stroke_width=sw * 0.7, stroke_linecap="round"))


def lash_adult(parts, cx, cy, rx, ry, side, sw, lift):
    xi, xo = cx - side * (rx + 0.6), cx + side * (rx + 1.4)
    top = cy - ry - lift * 0.8
    parts.append(path("M%s,%s Q%s,%s %s,%s l%s,%s" % tuple(n(v) for v in (
        xi, cy - ry * 0.15, cx - side * rx * 0.1, top, xo, cy - ry * 0.45, side * 3.6, -2.4)),
        stroke=OUT, stroke_width=sw * 1.25, stroke_linecap="round", stroke_linejoin="round"))
    for k, (dx, dy) in enumerate(((0.55, 2.6), (0.95, 2.2))):
        x0 = cx + side * rx * dx
        y0 = top + (cy - ry * 0.45 - top) * dx * 0.9
        parts.append(path("M%s,%s l%s,%s" % (n(x0), n(y0), n(side * (1.6 + k)), n(-dy)),
                          stroke=OUT, stroke_width=sw * 0.6, stroke_linecap="round"))
    parts.append(path("M%s,%s Q%s,%s %s,%s" % tuple(n(v) for v in (
        cx - side * rx * 0.6, top - 2.6, cx + side * rx * 0.2, top - 4.2, cx + side * (rx + 0.6), top - 1.6)),
        stroke=OUT, stroke_width=sw * 0.4, stroke_linecap="round", opacity=0.3))
    parts.append(path("M%s,%s Q%s,%s %s,%s" % tuple(n(v) for v in (
        cx + side * rx * 0.1, cy + ry + 0.9, cx + side * rx * 0.85, cy + ry * 0.85, cx + side * (rx + 1.0), cy + ry * 0.15)),
        stroke=OUT, stroke_width=sw * 0.5, stroke_linecap="round", opacity=0.8))


def lid(parts, cx, cy, rx, ry, side, sw, y_out, y_in):
    """Covers the top of an eye with skin down to a straight lid line (outer end y_out,
    inner end y_in) and draws the lash along it."""
    xo, xi = cx + side * (rx + 1.5), cx - side * (rx + 1.5)
    parts.append(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (
        xo, y_out, xi, y_in, xi, cy - ry - 4, xo, cy - ry - 4)), fill=SKIN))
    parts.append(path("M%s,%s Q%s,%s %s,%s l%s,%s" % tuple(n(v) for v in (
        xi, y_in, cx, (y_in + y_out) / 2.0 - 1.2, xo, y_out, side * 2.2, -0.6)),
        stroke=OUT, stroke_width=sw * 1.15, stroke_linecap="round", stroke_linejoin="round"))


def closed_eyes(parts, eyes, sw, style):
    """Eyes shut mid-blink: a soft downward arc, with lashes for the older looks."""
    for cx, cy, rx, ry, side in eyes:
        y = cy + ry * 0.15
        parts.append(path("M%s,%s Q%s,%s %s,%s" % tuple(n(v) for v in (
            cx - side * (rx + 0.8), y - 0.6, cx, y + ry * 0.45 + 1.2, cx + side * (rx + 1.2), y - 1.2)),
            stroke=OUT, stroke_width=sw * (1.35 if style == "adult" else 1.15), stroke_linecap="round"))
        if style != "child":
            for k in (0.45, 0.85):
                x0 = cx + side * rx * k
                parts.append(path("M%s,%s l%s,%s" % (n(x0), n(y + ry * 0.45 * (1 - k * k) + 0.6), n(side * 1.2), n(2.2)),
                                  stroke=OUT, stroke_width=sw * 0.55, stroke_linecap="round"))


def laughing_eyes(parts, eyes, sw):
    for cx, cy, rx, ry, side in eyes:
        parts.append(path("M%s,%s Q%s,%s %s,%s" % (n(cx - rx - 1), n(cy + 3), n(cx), n(cy - 9), n(cx + rx + 1), n(cy + 3)),
                          stroke=OUT, stroke_width=sw * 1.15, stroke_linecap="round"))


def open_eyes(parts, eyes, sw, fc, style):
    for cx, cy, rx, ry, side in eyes:
        if fc == "surprise":
            eye_open(parts, cx, cy - 0.5, rx * 1.05, ry * 1.08, side, sw, small=True)
            lash(parts, cx, cy - 0.5, rx * 1.05, ry * 1.12, side, sw, style, lift=2.0)
        elif fc == "embarrassed":
            # glancing away and a little down
            eye_open(parts, cx - rx * 0.12, cy + 0.8, rx * 0.96, ry * 0.9, side, sw, look_dx=-rx * 0.3)
            lash(parts, cx - rx * 0.12, cy + 0.8, rx * 0.96, ry * 0.9, side, sw, style, lift=1.6)
        elif fc == "determined":
            eye_open(parts, cx, cy, rx, ry, side, sw)
            lid(parts, cx, cy, rx, ry, side, sw, cy - ry * 0.72, cy - ry * 0.5)
        else:
            eye_open(parts, cx, cy, rx, ry, side, sw)
            lash(parts, cx, cy, rx, ry, side, sw, style)
        if fc == "tears":
            tear_pool(parts, cx, cy, rx, ry, sw)


def tear_pool(parts, cx, cy, rx, ry, sw):
    """Tears held back: a shining pool along the lower lid."""
    parts.append(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(n(v) for v in (
        cx - rx * 0.95, cy + ry * 0.35, cx, cy + ry * 0.75, cx + rx * 0.95, cy + ry * 0.35,
        cx, cy + ry * 1.25, cx - rx * 0.95, cy + ry * 0.35)), fill=TEAR, opacity=0.85))
    parts.append(circle(cx - rx * 0.1, cy + ry * 0.62, rx * 0.22, fill=WHITE))
    parts.append(path("M%s,%s Q%s,%s %s,%s" % (n(cx - rx * 0.9), n(cy + ry * 1.02), n(cx), n(cy + ry * 1.3),
                                               n(cx + rx * 0.9), n(cy + ry * 1.02)),
                      stroke="#7fb8e0", stroke_width=sw * 0.45, stroke_linecap="round"))


def tear_drop(parts, eyes, sw):
    cx, cy, rx, ry, side = eyes[1]
    tx, ty = cx + rx + 1.5, cy + 7   # at her near eye's outer corner
    parts.append(path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(n(v) for v in (
        tx, ty, tx + 1.6, ty + 3.5, tx + 3.2, ty + 5.5, tx + 3.2, ty + 7.2,
        tx + 3.2, ty + 9.4, tx - 2.6, ty + 9.4, tx - 2.2, ty + 6.6)), fill=TEAR, stroke="#7fb8e0",
        stroke_width=sw * 0.45))


def cheeks(parts, fc, sw, style):
    if fc == "embarrassed":   # stronger, with hatching
        parts.append(ellipse(-27, 16, 9.5, 5.2, fill="#ff8fa0", opacity=0.8))
        parts.append(ellipse(15, 16, 10.5, 5.4, fill="#ff8fa0", opacity=0.8))
        for bx in (-27, 15):
            parts.append(path("M%s,%s l-2.4,4 M%s,%s l-2.4,4 M%s,%s l-2.4,4" % (
                n(bx - 4), n(13.5), n(bx + 0.5), n(13.5), n(bx + 5), n(13.5)),
                stroke="#e0607a", stroke_width=sw * 0.45, stroke_linecap="round"))
    elif style == "adult":
        parts.append(ellipse(-26, 19, 7, 3.6, fill=BLUSH, opacity=0.6))
        parts.append(ellipse(16, 19, 8, 3.8, fill=BLUSH, opacity=0.6))
    else:
        parts.append(ellipse(-27, 17, 7, 4, fill=BLUSH, opacity=0.85))
        parts.append(ellipse(15, 17, 8, 4.2, fill=BLUSH, opacity=0.85))


def open_mouth(s, sw, w=1.0, h=1.0, tongue=True):
    """A talking mouth: a rounded opening under a straight upper lip, w and h its scale."""
    x0, x1, y0 = -7 - 6 * w, -7 + 6 * w, 20.5
    y1 = y0 + 6.5 * h
    parts = [path("M%s,%s Q-7,%s %s,%s Q%s,%s -7,%s Q%s,%s %s,%s Z" % tuple(n(v) for v in (
        x0, y0, y0 + 1.4, x1, y0, x1 - 0.6, y1, y1, x0 + 0.6, y1, x0, y0)),
        fill=MOUTH, stroke=OUT, stroke_width=s, stroke_linejoin="round")]
    if tongue:
        parts.append(path("M%s,%s Q-7,%s %s,%s Q-7,%s %s,%s Z" % tuple(n(v) for v in (
            -7 - 3.6 * w, y1 - 1.0, y1 - 3.4 * h, -7 + 3.6 * w, y1 - 1.0, y1 + 0.2, -7 - 3.6 * w, y1 - 1.0)),
            fill=TONGUE))
    return parts


def mouth_talking(lk, fc, sw, s2, style):
    small = 0.8 if style == "adult" else 1.0
    if fc == "surprise":
        return [ellipse(-7, 23.5, 3.2, 3.4, fill=MOUTH, stroke=OUT, stroke_width=s2)]
    if fc in ("tears", "embarrassed"):
        return open_mouth(s2, sw, 0.55 * small, 0.55, tongue=False)
    if fc == "determined":   # between words the jaw sets: a firm line
        return [path("M-14,21 Q-7.5,22.4 -1,20.6", stroke=OUT, stroke_width=s2, stroke_linecap="round")]
    if fc == "laughing":
        return open_mouth(s2, sw, 1.05 * small, 1.0)
    return open_mouth(s2, sw, 0.8 * small, 0.9)


def mouth_still(lk, fc, sw, s2, style):
    if fc == "laughing":
        return [path("M-15,17.5 Q-7,19 1,17.5 Q0,31 -7,31 Q-14,31 -15,17.5 Z", fill=MOUTH, stroke=OUT,
                     stroke_width=s2, stroke_linejoin="round"),
                path("M-11.5,27.5 Q-7,24 -2.5,27.5 Q-5,30.5 -7,30.5 Q-10,30.5 -11.5,27.5 Z", fill=TONGUE),
                path("M-13.5,18.3 Q-7,19.6 -0.5,18.3 L-1.2,20.4 Q-7,21.4 -12.8,20.4 Z", fill=WHITE)]
    if fc == "surprise":
        return [ellipse(-7, 24, 3.8, 4.8, fill=MOUTH, stroke=OUT, stroke_width=s2),
                ellipse(-7, 26.2, 2.3, 1.8, fill=TONGUE)]
    if fc == "tears":   # a brave little smile that wobbles
        return [path("M-14,21.5 Q-12,19.6 -10.2,21.4 Q-8.4,23.2 -6.6,21.4 Q-4.8,19.6 -3,21.4 Q-1.6,22.8 -0.5,21",
                     stroke=OUT, stroke_width=s2, stroke_linecap="round", stroke_linejoin="round")]
    if fc == "embarrassed":
        return [path("M-13,22.5 Q-11,20.5 -9,22.2 Q-7,24 -5,22.2 Q-3,20.5 -1,22",
                     stroke=OUT, stroke_width=s2, stroke_linecap="round", stroke_linejoin="round")]
    if fc == "determined":
        return [path("M-14,19.5 L-0.5,19 Q-1.5,25.5 -7.5,25.5 Q-13,25.5 -14,19.5 Z", fill=MOUTH, stroke=OUT,
                     stroke_width=s2, stroke_linejoin="round"),
                path("M-13,20 L-1.5,19.6 L-2,21.6 L-12.6,21.9 Z", fill=WHITE)]
    m = lk.mouth
    if style == "adult" and m != "calm":   # a grown-up's soft smile, a touch of lip colour
        return [path("M-13,20.5 Q-7.5,25 -2,20.5 Q-7.5,23 -13,20.5 Z", fill=LIP, opacity=0.7),
                path("M-13.5,20.2 Q-7.5,24.8 -1.5,20.2", stroke=OUT, stroke_width=s2, stroke_linecap="round")]
    if m == "cheeky":
        return [path("M-15,20 Q-8,26 -1,19", stroke=OUT, stroke_width=s2, stroke_linecap="round"),
                path("M-5,22 L-4,25 L-2.5,21.5 Z", fill=WHITE, stroke=OUT, stroke_width=sw * 0.4,
                     stroke_linejoin="round")]
    if m == "calm":
        return [path("M-13,20.5 Q-8,24.5 -2.5,20.5", stroke=OUT, stroke_width=s2, stroke_linecap="round")]
    return [path("M-13,20 Q-10,24 -7,21 Q-4,24 -1,20", stroke=OUT, stroke_width=s2,
                 stroke_linecap="round", stroke_linejoin="round")]


def nose(parts, fs, sw):
    if fs.nose == "line":   # a woman's nose: a short shaded stroke and its tip
        parts.append(path("M-7.5,9.5 Q-6,13.5 -8.6,15.6", stroke=OUT, stroke_width=sw * 0.5,
                          stroke_linecap="round", opacity=0.55))
        parts.append(path("M-11,15.8 Q-9,16.9 -7.2,16", stroke=OUT, stroke_width=sw * 0.45,
                          stroke_linecap="round", opacity=0.5))
    else:
        parts.append(path("M-9,13 L-8,14.5", stroke=OUT, stroke_width=sw * 0.5, stroke_linecap="round", opacity=0.6))


def face(lk, sw, expr):
    """Eyes, cheeks, nose and mouth in the head frame, for her age and the face of expr
    (with +blink: eyes closed, +talk: mouth open)."""
    fc, frames = face_name(expr), face_frames(expr)
    style = age_of(lk)
    fs = FACE_SETS[style]
    parts = []
    s2 = sw * 0.7
    cheeks(parts, fc, sw, style)
    eyes = eye_spots(lk)
    if fc == "laughing":
        laughing_eyes(parts, eyes, sw)
    elif "blink" in frames:
        closed_eyes(parts, eyes, sw, style)
    else:
        open_eyes(parts, eyes, sw, fc, style)
    if fc == "tears":
        tear_drop(parts, eyes, sw)
    talk = mouth_talking if "talk" in frames else mouth_still
    mouth = talk(lk, fc, sw, s2, style)
    parts.append(g(*mouth, transform="translate(0 %s)" % n(fs.mouth_dy)) if fs.mouth_dy else g(*mouth))
    nose(parts, fs, sw)
    if "plaster" in (lk.acc or []):
        parts.append(g(rect(-5, -3.5, 14, 7, fill="#ffe3b8", rx=3.5, stroke=OUT, stroke_width=sw * 0.55),
                       rect(0, -2, 4, 4, fill="#f3c892", rx=1),
                       transform="translate(16 24) rotate(-25)"))
    return g(*parts)


def brows(parts, eyes, sw, fc, style):
    """Eyebrows over the fringe (drawn last, thin): their slant carries most of the face."""
    # (outer lift, inner lift, arch) above the eye top, in head units
    shape = {"smile": (6.5, 6.5, 1.6), "surprise": (10, 11, 3.2), "tears": (5, 10, 0.4),
             "embarrassed": (5.5, 9, 0.6), "determined": (9, 4.5, -0.4), "laughing": (8, 8, 2.2)}[fc]
    out_l, in_l, arch = shape
    adult = style == "adult"
    for cx, cy, rx, ry, side in eyes:
        top = cy - ry - (2.0 if adult else 0.0)
        xo, xi = cx + side * (rx + (4.0 if adult else 2.5)), cx - side * (rx - 0.5)
        yo, yi = top - out_l, top - in_l
        parts.append(path("M%s,%s Q%s,%s %s,%s" % tuple(n(v) for v in (
            xi, yi, (xo + xi) / 2.0, (yo + yi) / 2.0 - arch, xo, yo)),
            stroke=BROW, stroke_width=sw * (0.95 if adult else 1.35), stroke_linecap="round"))


def face_brows(lk, sw, expr):
    """Brows drawn over the fringe; laughing eyes keep them raised."""
    fc = face_name(expr)
    parts = []
    brows(parts, eye_spots(lk), sw, fc, age_of(lk))
    if fc == "embarrassed":   # a bead of sweat by her temple
        parts.append(path("M47,-22 C49,-17 52,-14 52,-11 C52,-8 50,-6.5 47,-6.5 C44,-6.5 42,-8 42,-11 C42,-14 45,-17 47,-22 Z",
                          fill=TEAR, stroke="#7fb8e0", stroke_width=sw * 0.5))
    return g(*parts)


# ---------------------------------------------------------------- head (frame: centre 0,0, radius 40)

def back_hair(lk, sw):
    """Hair behind the head and body."""
    hc, s2 = lk.hair_col, sw * 0.67
    h = lk.hair
    L = lk.hair_len or 0
    parts = []
    if "veil" in (lk.acc or []):
        parts.append(hat(lk, sw, "veil"))
    if h in ("cute", "long", "bob", "twin", "bride") and L >= 14:
        w = 46 if h != "bob" else 45
        if h == "bob":
            d = ("M-44,0 C-50,-30 -26,-50 2,-49 C32,-48 52,-28 46,0 C46,%s 48,%s 44,%s "
                 "Q30,%s 20,%s L-30,%s Q-44,%s -44,%s Z") % tuple(n(v) for v in (
                     L * 0.6, L * 0.85, L, L + 4, L + 1, L + 1, L + 4, L * 0.6))
        else:
            waves = ""
            xs = [46, 30, 14, -2, -18, -34, -46]
            for i in range(len(xs) - 1):
                x0, x1 = xs[i], xs[i + 1]
                waves += "Q%s,%s %s,%s " % (n((x0 + x1) / 2.0), n(L + 9), n(x1), n(L + (3 if i % 2 else 0)))
            d = ("M-44,0 C-52,-30 -26,-52 2,-50 C32,-50 54,-28 48,0 C52,%s 52,%s 46,%s %s"
                 "C-52,%s -50,%s -44,0 Z") % (n(L * 0.4), n(L * 0.8), n(L), waves, n(L * 0.8), n(L * 0.4))
        parts.append(path(d, fill=hc))
        parts.append(path("M30,%s Q36,%s 40,%s" % (n(L * 0.3), n(L * 0.6), n(L * 0.9)), stroke=HAIR_SH, stroke_width=s2))
    if h in ("pony", "pony_low"):
        # ponytail swinging out behind (to the right)
        Lp = max(L, 30)
        tie_x, tie_y = 40, -20 if h == "pony" else 6
        d = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z") % tuple(n(v) for v in (
            tie_x - 4, tie_y - 6,
            tie_x + 24, tie_y - 16, tie_x + 34, tie_y + Lp * 0.5, tie_x + 18, tie_y + Lp,
            tie_x + 22, tie_y + Lp * 0.6, tie_x + 12, tie_y + 14, tie_x - 2, tie_y + 8,
            tie_x - 8, tie_y + 4, tie_x - 8, tie_y - 4, tie_x - 4, tie_y - 6))
        parts.append(path(d, fill=hc))
        parts.append(path("M%s,%s Q%s,%s %s,%s" % tuple(n(v) for v in (
            tie_x + 8, tie_y + 2, tie_x + 20, tie_y + Lp * 0.4, tie_x + 17, tie_y + Lp * 0.75)),
            stroke=HAIR_SH, stroke_width=s2))
    if h == "twin":
        Lt = max(L, 40)
        for side in (-1, 1):
            x0 = 40 * side
            d = ("M%s,-24 C%s,-30 %s,%s %s,%s C%s,%s %s,-6 %s,-12 Z") % tuple(n(v) for v in (
                x0, x0 + side * 26, x0 + side * 30, Lt * 0.6, x0 + side * 12, Lt,
                x0 + side * 16, Lt * 0.5, x0 + side * 4, x0 - side * 2))
            parts.append(path(d, fill=hc))
    return stroke_group(*parts, sw=sw)


def front_hair(lk, sw):
    hc, hi = lk.hair_col, lk.hair_hi
    h = lk.hair
    parts = []
    s2 = sw * 0.67
    neat = h in ("bob",)
    # cap over the top of the head with a fringe swept to her right (our left)
    if neat:
        fringe = ("L38,2 C36,-8 30,-14 22,-16 Q16,-6 12,-2 Q4,-8 0,-18 Q-8,-8 -16,-2 "
                  "Q-22,-10 -26,-16 Q-34,-6 -42,8 Z")
    else:
        fringe = ("L40,6 C38,-4 34,-10 28,-12 Q28,-4 24,0 Q18,-8 16,-16 Q12,-6 6,-2 Q4,-10 0,-18 "
                  "Q-4,-8 -12,-2 Q-14,-10 -16,-18 Q-24,-8 -30,-2 Q-30,-8 -30,-14 Q-38,-4 -43,12 Z")
    cap = "M-43,12 C-52,-22 -30,-52 2,-50 C34,-50 52,-26 46,8 " + fringe
    parts.append(path(cap, fill=hc))
    # side lock in front of the ear (near side)
    if h in ("short", "pony", "pony_low"):
        parts.append(path("M33,-4 C40,4 41,14 39,22 C35,16 32,8 29,2 Z", fill=hc))
    elif h in ("cute", "long", "twin", "bride"):
        ln = 34 if h == "cute" and (lk.hair_len or 0) < 20 else 44
        parts.append(path("M34,-8 C44,6 44,%s 38,%s C32,%s 30,10 27,2 Z" % (n(ln * 0.7), n(ln), n(ln * 0.7)), fill=hc))
        parts.append(path("M-38,-4 C-46,8 -46,%s -40,%s C-36,%s -36,10 -34,2 Z" % (n(ln * 0.7), n(ln), n(ln * 0.7)), fill=hc))
    elif h == "bob":
        parts.append(path("M34,-10 C44,4 46,20 40,30 C34,22 30,10 27,0 Z", fill=hc))
        parts.append(path("M-38,-6 C-46,6 -46,22 -40,30 C-36,20 -36,10 -34,0 Z", fill=hc))
    # cowlick
    if h in ("short", "pony", "cute", "pony_low") and not lk.no_cowlick:
        parts.append(path("M0,-48 C-3,-58 9,-64 16,-59 C9,-59 6,-55 7,-48 Z", fill=hc))
    # shine
    parts.append(path("M-30,-24 Q-20,-38 -4,-41", stroke=hi, stroke_width=4.5))
    parts.append(path("M6,-42 Q14,-42 20,-40", stroke=hi, stroke_width=4.5))
    return stroke_group(*parts, sw=sw)


def glasses(sw, col=NAVY):
    return stroke_group(
        ellipse(-19, 6, 10, 9, fill=WHITE, fill_opacity=0.25),
        ellipse(10, 6, 11, 9.5, fill=WHITE, fill_opacity=0.25),
        path("M-9,5 Q-4,2 -1,5"), path("M21,4 L36,0"),
        path("M-23,2 L-19,-1", stroke=WHITE, stroke_width=2),
        sw=sw * 0.75, color=col)


def hat(lk, sw, key):
    s2 = sw * 0.67
    if key == "ribbon_s":
        return g(bow(-30, -36, 9, PINK, s2, tails=False), transform="rotate(-20 -30 -36)")
    if key == "ribbon_m":
        return g(bow(-28, -40, 13, PINK, sw * 0.8), transform="rotate(-18 -28 -40)")
    if key == "ribbon_l":
        return g(bow(22, -46, 17, PINK, sw * 0.85), transform="rotate(16 22 -46)")
    if key == "ribbon_top":
        return g(bow(8, -50, 16, PINK, sw * 0.8), transform="rotate(-6 8 -50)")
    if key == "ribbons_two":
        return g(g(bow(-36, -26, 9, PINK, s2, tails=True), transform="rotate(-30 -36 -26)"),
                 g(bow(40, -28, 9, PINK, s2, tails=True), transform="rotate(30 40 -28)"))
    if key == "flower":
        pet = "".join(circle(-30 + 6 * __import__("math").cos(a / 57.3), -30 + 6 * __import__("math").sin(a / 57.3), 4.6,
                             fill=lk.flower_col or WHITE) for a in range(-90, 270, 72))
        return stroke_group(pet, circle(-30, -30, 3, fill=LEMON), sw=s2)
    if key == "flour":
        return g(ellipse(-30, 26, 5, 3, fill=WHITE, opacity=0.9), circle(-22, 30, 1.6, fill=WHITE, opacity=0.9))
    if key == "glasses_big":
        return stroke_group(circle(-19, 6, 12.5, fill=WHITE, fill_opacity=0.25), circle(11, 6, 13.5, fill=WHITE, fill_opacity=0.25),
                            path("M-6.5,4 Q-3,1 -2.5,4"), path("M24.5,3 L37,0"),
                            path("M-26,0 L-21,-3", stroke=WHITE, stroke_width=2), sw=sw * 0.85, color=NAVY)
    if key == "glasses_thin":
        return stroke_group(rect(-29, 1, 20, 11, rx=4, fill=WHITE, fill_opacity=0.2), rect(-1, 1, 22, 11, rx=4, fill=WHITE, fill_opacity=0.2),
                            path("M-9,4 Q-5,2 -1,4"), path("M21,4 L36,1"), sw=sw * 0.55, color=NAVY)
    if key == "glasses_band":
        return g(glasses(sw), path("M-30,4 Q-40,0 -42,-4", stroke=NAVY, stroke_width=sw * 0.7, fill="none"))
    if key == "float_hair":
        return stroke_group(path("M-40,-20 C-52,-30 -54,-44 -46,-52 C-44,-42 -38,-34 -30,-32 Z", fill=lk.hair_col),
                            path("M40,-22 C54,-28 58,-42 52,-52 C48,-42 42,-36 34,-34 Z", fill=lk.hair_col), sw=s2)
    if key == "clip_pink":
        return g(heart(-30, -24, 5, fill=PINK, sw=s2))
    if key == "hairtie":
        return g(circle(40, -22, 6, fill=lk.tie_col or CORAL, stroke=OUT, stroke_width=s2))
    if key == "hairtie_low":
        return g(circle(40, 4, 6, fill=lk.tie_col or CORAL, stroke=OUT, stroke_width=s2))
    if key == "headband":
        return stroke_group(path("M-44,-10 C-40,-40 -10,-50 10,-48 C30,-46 46,-30 46,-8 L38,-8 C38,-28 24,-40 8,-41 "
                                 "C-10,-42 -34,-32 -36,-8 Z", fill=lk.band_col or CORAL), sw=s2)
    if key == "sweatband":
        return stroke_group(path("M-42,-18 C-30,-30 20,-32 44,-20 L44,-10 C20,-22 -30,-20 -42,-8 Z", fill=WHITE),
                            path("M-42,-14 C-30,-25 20,-27 44,-15", stroke=CORAL, stroke_width=3), sw=s2)
    if key == "cap":
        return stroke_group(
            path("M-40,-14 C-42,-42 -16,-54 6,-53 C30,-52 46,-36 44,-12 Z", fill=lk.cap_col or CORAL),
            path("M-40,-16 C-52,-18 -66,-14 -70,-8 C-58,-4 -46,-8 -36,-10 Z", fill=lk.cap_col2 or CORAL_L),
            path("M2,-52 L2,-20", stroke_width=s2), circle(3, -53, 3, fill=WHITE), sw=s2)
    if key == "hairpin":
        return stroke_group(path("M-34,-20 L-22,-28", stroke=lk.pin_col or SKY, stroke_width=4),
                            path("M-32,-14 L-20,-22", stroke=LEMON, stroke_width=4), sw=s2)
    if key == "star_pin":
        return g(star(-30, -28, 9, fill=LEMON, sw=s2))
    if key == "glasses":
        return glasses(sw)
    if key == "tiara":
        return stroke_group(path("M-20,-44 L-14,-58 L-6,-48 L2,-62 L10,-48 L18,-58 L22,-42 Q0,-50 -20,-44 Z", fill=LEMON),
                            circle(2, -52, 2.5, fill=PINK), sw=s2)
    if key == "idol_hat":
        return g(stroke_group(ellipse(20, -44, 20, 7, fill=PINK), path("M6,-46 L8,-64 Q20,-70 32,-64 L34,-46 Z", fill=PINK),
                              path("M7,-52 Q20,-56 33,-52", stroke=WHITE, stroke_width=3), sw=s2),
                 star(34, -58, 7, fill=LEMON, sw=s2), transform="rotate(18 20 -44)")
    if key == "veil":
        return stroke_group(path("M-40,-36 C-20,-60 40,-58 56,-26 C72,6 80,50 76,96 Q50,104 24,92 L-50,96 Q-64,60 -58,20 Q-56,-16 -40,-36 Z",
                                 fill=WHITE, fill_opacity=0.85),
                            path("M60,0 Q66,40 62,86 M-52,30 Q-54,60 -46,90", stroke="#e8dcd0", stroke_width=s2),
                            circle(-24, -40, 5, fill=WHITE), circle(-16, -45, 5, fill=PINK_L), circle(-30, -33, 4.5, fill=PINK_L),
                            sw=s2)
    if key == "toque":
        return stroke_group(path("M-32,-30 L-30,-42 C-42,-46 -36,-62 -20,-57 C-14,-65 12,-65 18,-57 C36,-62 44,-46 32,-42 L32,-30 Z",
                                 fill=WHITE),
                            path("M-31,-36 L32,-36", stroke_width=s2 * 0.8), sw=s2)
    if key == "bandana":
        return stroke_group(path("M-42,-12 C-40,-44 -10,-52 6,-51 C30,-50 46,-34 45,-12 C20,-20 -20,-20 -42,-12 Z", fill=lk.band_col or MINT),
                            circle(-20, -32, 2.6, fill=WHITE, stroke="none"), circle(0, -40, 2.6, fill=WHITE, stroke="none"),
                            circle(22, -34, 2.6, fill=WHITE, stroke="none"),
                            path("M44,-16 L58,-22 L54,-8 Z", fill=lk.band_col or MINT), sw=s2)
    if key == "beret":
        return stroke_group(path("M-40,-26 C-44,-52 -6,-62 20,-56 C44,-50 52,-34 40,-26 C20,-34 -20,-34 -40,-26 Z",
                                 fill=lk.beret_col or "#c05a6b"),
                            path("M2,-58 L4,-66", stroke_width=sw), sw=s2)
    if key == "explorer":
        return stroke_group(ellipse(2, -30, 56, 12, fill="#d9b477"),
                            path("M-30,-34 C-30,-64 34,-64 34,-34 Z", fill="#d9b477"),
                            path("M-30,-38 Q2,-44 34,-38 L34,-32 Q2,-38 -30,-32 Z", fill="#8e5f40"), sw=s2)
    if key == "helmet":
        return stroke_group(circle(0, -2, 56, fill=SKY_L, fill_opacity=0.18, stroke_width=sw),
                            path("M-38,-30 Q-26,-46 -8,-50", stroke=WHITE, stroke_width=5, stroke_linecap="round"),
                            circle(-42, -14, 3, fill=WHITE, stroke="none"), sw=sw)
    if key == "goggles":
        return stroke_group(path("M-44,-20 Q0,-34 46,-20", stroke=NAVY, stroke_width=5),
                            ellipse(-14, -28, 10, 7, fill=SKY), ellipse(12, -28, 10, 7, fill=SKY), sw=s2)
    if key == "pencil":
        return stroke_group(g(rect(-3, -16, 6, 30, fill=LEMON), path("M-3,14 L0,21 L3,14 Z", fill=SKIN),
                              transform="translate(42 -26) rotate(25)"), sw=s2)
    if key == "earmuffs":
        return stroke_group(circle(36, 6, 9, fill=SKY_L), sw=s2)
    return ""


def head(lk, sw, expr):
    parts = [back_hair(lk, sw)]
    if "helmet_back" in (lk.acc or []):
        pass
    # ear (near side)
    parts.append(stroke_group(ellipse(36, 6, 7, 9, fill=SKIN), path("M36,2 Q39,6 36,10", stroke_width=sw * 0.5), sw=sw))
    parts.append(path(head_d(lk), fill=SKIN, stroke=OUT, stroke_width=sw, stroke_linejoin="round"))
    parts.append(face(lk, sw, expr))
    parts.append(front_hair(lk, sw))
    parts.append(face_brows(lk, sw, expr))
    for a in lk.acc or []:
        if a not in ("plaster", "scarf", "veil", "straps", "armband", "knee"):
            parts.append(hat(lk, sw, a))
    return g(*parts)


# ---------------------------------------------------------------- props and effects

def football(cx, cy, r, sw):
    """A black-and-white football: a centre patch, seams, and patches cut by the rim."""
    pent = star_points(cx, cy, r * 0.42, r * 0.42, 5)[::2]
    spokes = "".join("M%s,%s L%s,%s " % (n(x), n(y), n(cx + (x - cx) * 1.9), n(cy + (y - cy) * 1.9)) for x, y in pent)
    rim = []
    for i in range(5):
        a = math.radians(-90 + 36 + i * 72)
        px, py = cx + r * 1.0 * math.cos(a), cy + r * 1.0 * math.sin(a)
        rim.append(poly(star_points(px, py, r * 0.36, r * 0.36, 5, rot=math.degrees(a))[::2], fill=OUT, stroke="none"))
    cid = "ball_%d_%d_%d" % (int(cx * 10), int(cy * 10), int(r * 10))
    clip = '<clipPath id="%s"><circle cx="%s" cy="%s" r="%s"/></clipPath>' % (cid, n(cx), n(cy), n(r))
    return clip + stroke_group(circle(cx, cy, r, fill=WHITE),
                               g(path(spokes, stroke_width=sw * 0.45), *rim, clip_path="url(#%s)" % cid),
                               poly(pent, fill=OUT, stroke_width=sw * 0.5),
                               circle(cx, cy, r, fill="none"), sw=sw)


def props(sw, lk, spots, pose, scale=1.0):
    p = lk.prop
    if not p:
        return ""
    if scale != 1.0:   # bigger in a portrait: scale about the point between the hands
        (lx, ly), (rx, ry) = spots
        cx, cy = (lx + rx) / 2.0, (ly + ry) / 2.0
        inner = props(sw / scale, lk, ((cx + (lx - cx) / scale, cy + (ly - cy) / scale), (cx + (rx - cx) / scale, cy + (ry - cy) / scale)), pose)
        return g(inner, transform="translate(%s %s) scale(%s) translate(%s %s)" % (n(cx), n(cy), n(scale), n(-cx), n(-cy)))
    (lx, ly), (rx, ry) = spots
    s2 = sw * 0.67
    if p == "mic":
        return stroke_group(g(rect(-3, -2, 6, 20, fill=NAVY, rx=2), circle(0, -6, 7, fill=LEMON),
                              transform="translate(%s %s) rotate(-20)" % (n(lx), n(ly - 10))), sw=s2)
    if p == "bouquet":
        return stroke_group(path("M%s,%s L%s,%s L%s,%s Z" % (n(lx - 4), n(ly + 2), n(lx + 4), n(ly - 14), n(lx + 12), n(ly - 6)), fill=MINT),
                            circle(lx + 2, ly - 18, 6, fill=PINK_L), circle(lx + 12, ly - 14, 6, fill=WHITE),
                            circle(lx - 6, ly - 12, 6, fill=PINK), circle(lx + 6, ly - 24, 5, fill=LEMON), sw=s2)
    if p == "whisk":
        return stroke_group(path("M%s,%s L%s,%s" % (n(lx), n(ly), n(lx - 8), n(ly - 18)), stroke_width=4),
                            ellipse(lx - 12, ly - 26, 6, 11, fill=WHITE, fill_opacity=0.3,
                                    transform="rotate(-25 %s %s)" % (n(lx - 12), n(ly - 26))), sw=s2)
    if p == "tray":
        return stroke_group(ellipse(rx + 4, ry - 12, 18, 4, fill="#d9dde6"),
                            path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (n(rx - 2), n(ry - 28), n(rx + 12), n(ry - 28), n(rx + 10), n(ry - 14), n(rx), n(ry - 14)), fill=CREAM),
                            path("M%s,%s Q%s,%s %s,%s" % (n(rx + 12), n(ry - 25), n(rx + 18), n(ry - 22), n(rx + 11), n(ry - 18))), sw=s2)
    if p == "book":
        return stroke_group(g(rect(-14, -10, 14, 20, fill=PINK_L), rect(0, -10, 14, 20, fill=MINT),
                              heart(-7, 0, 3.5, fill=PINK, sw=s2),
                              transform="translate(%s %s) rotate(-10)" % (n(lx + 4), n(ly - 6))), sw=s2)
    if p == "ball":
        return football(lx - 9, ly - 8, 13, s2)
    if p == "map":
        return stroke_group(g(path("M-14,-10 L-4,-14 L6,-10 L16,-14 L16,10 L6,14 L-4,10 L-14,14 Z", fill=LEMON),
                              path("M-4,-14 L-4,10 M6,-10 L6,14", stroke_width=s2 * 0.7),
                              path("M-8,2 L10,-4", stroke=CORAL, stroke_width=2, stroke_dasharray="3 3"),
                              transform="translate(%s %s) rotate(-8)" % (n(lx + 2), n(ly - 12))), sw=s2)
    if p == "flask":   # held round its body
        ry += 14
        return stroke_group(path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (
            rx - 4, ry - 34, rx + 4, ry - 34, rx + 4, ry - 24, rx + 13, ry - 6, rx - 13, ry - 6, rx - 4, ry - 24)), fill=WHITE),
            path("M%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (rx - 9, ry - 13, rx + 9, ry - 13, rx + 12, ry - 7)), fill=MINT, stroke="none"),
            path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (rx - 9, ry - 13, rx + 9, ry - 13, rx + 13, ry - 6, rx - 13, ry - 6)), fill=MINT),
            circle(rx + 2, ry - 40, 2.5, fill=MINT), circle(rx - 3, ry - 46, 1.8, fill=MINT), sw=s2)
    if p == "driver":
        return stroke_group(g(rect(-3.5, 0, 7, 14, rx=3, fill=LEMON), path("M0,0 L0,-16", stroke_width=sw * 0.9),
                              transform="translate(%s %s) rotate(24)" % (n(rx + 2), n(ry - 6))), sw=s2)
    if p == "ball_r":
        return football(rx + 8, ry - 8, 13, s2)
    if p == "sewn_dress":   # the dress she sewed herself, held up against her
        cx, cy = (lx + rx) / 2.0, (ly + ry) / 2.0 - 10
        return stroke_group(
            path("M%s,%s L%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(n(v) for v in (
                cx - 7, cy - 14, cx + 7, cy - 14, cx + 8, cy - 2, cx + 22, cy + 26, cx, cy + 32, cx - 22, cy + 26,
                cx - 8, cy - 2, cx - 7, cy - 14)), fill=PINK_L),
            path("M%s,%s Q%s,%s %s,%s" % (n(cx - 22), n(cy + 26), n(cx), n(cy + 36), n(cx + 22), n(cy + 26)), fill=WHITE),
            path("M%s,%s L%s,%s" % (n(cx - 14), n(cy + 14), n(cx + 14), n(cy + 14)), stroke=WHITE, stroke_width=1.6,
                 stroke_dasharray="2 2"),
            bow(cx, cy - 2, 4.5, LEMON, sw * 0.6),
            path("M%s,%s Q%s,%s %s,%s" % (n(cx - 5), n(cy - 14), n(cx), n(cy - 22), n(cx + 5), n(cy - 14)), stroke_width=sw * 0.8),
            sw=sw * 0.67)
    if p == "rocket":   # her little bottle rocket with cardboard wings, held up in her right hand
        cx, cy = rx, ry - 6
        return stroke_group(
            path("M%s,%s L%s,%s L%s,%s Z" % (n(cx - 6), n(cy + 2), n(cx - 15), n(cy + 14), n(cx - 6), n(cy + 12)), fill=BOX),
            path("M%s,%s L%s,%s L%s,%s Z" % (n(cx + 6), n(cy + 2), n(cx + 15), n(cy + 14), n(cx + 6), n(cy + 12)), fill=BOX),
            path("M%s,%s C%s,%s %s,%s %s,%s L%s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % tuple(n(v) for v in (
                cx, cy - 24, cx + 7, cy - 20, cx + 7, cy - 12, cx + 6.5, cy - 8, cx + 6.5, cy + 14, cx - 6.5, cy + 14,
                cx - 6.5, cy - 8, cx - 7, cy - 12, cx, cy - 24)), fill=WHITE),
            path("M%s,%s C%s,%s %s,%s %s,%s L%s,%s Z" % tuple(n(v) for v in (
                cx, cy - 24, cx + 7, cy - 20, cx + 7, cy - 14, cx + 6.8, cy - 14, cx - 6.8, cy - 14)), fill=CORAL),
            circle(cx, cy - 8, 2.6, fill=WHITE),
            path("M%s,%s L%s,%s" % (n(cx - 3), n(cy - 16), n(cx - 3), n(cy + 8)), stroke=SKY_L, stroke_width=1.8),
            sw=sw * 0.67)
    if p == "boxpose":   # her goal celebration: thumbs and fingers make a little box
        x0, x1 = lx + 2, rx - 2
        y0, y1 = min(ly, ry) - 16, max(ly, ry) - 2
        d = "M%s,%s L%s,%s L%s,%s L%s,%s Z" % (n(x0), n(y0), n(x1), n(y0), n(x1), n(y1), n(x0), n(y1))
        return g(path(d, stroke=OUT, stroke_width=6 + 2 * sw, stroke_linejoin="round"),
                 path(d, stroke=SKIN, stroke_width=6, stroke_linejoin="round"),
                 path(d, fill=LEMON, opacity=0.25))
    if p == "flag":
        return stroke_group(path("M%s,%s L%s,%s" % (n(rx), n(ry + 8), n(rx), n(ry - 46)), stroke_width=s2),
                            path("M%s,%s L%s,%s L%s,%s Z" % (n(rx), n(ry - 46), n(rx + 20), n(ry - 40), n(rx), n(ry - 34)), fill=CORAL), sw=s2)
    return ""


def effects(sw, pose, frame, geo):
    if pose != "a":
        return ""
    hx, hy, hr = geo["hx"], geo["hy"], geo["hr"]
    s2 = sw * 0.67
    if frame == 1:
        return g(heart(hx + hr + 16, hy - hr * 0.55, 8, fill=PINK, sw=s2), sparkle(hx - hr - 12, hy - hr * 0.45, 7, sw=s2))
    return g(heart(hx + hr + 19, hy - hr * 0.75, 10, fill=PINK, sw=s2), heart(hx + hr + 2, hy - hr - 2, 5, fill=PINK_L, sw=s2),
             sparkle(hx - hr - 13, hy - hr * 0.6, 9, sw=s2), sparkle(hx - hr + 2, hy - hr - 4, 5, fill=WHITE, sw=s2))


TOPS = {"ribbon_top": -66, "float_hair": -54, "toque": -65, "helmet": -59, "idol_hat": -72, "tiara": -66, "explorer": -62, "cap": -54,
        "beret": -74, "ribbon_l": -64, "ribbon_m": -54}


def head_top(lk):
    """Highest point of the head in head units (hair, cowlick, hats)."""
    top = -51
    if lk.hair in ("short", "pony", "cute", "pony_low") and not lk.no_cowlick:
        top = -64
    for a in lk.acc or []:
        top = min(top, TOPS.get(a, top))
    return top


# ---------------------------------------------------------------- the whole girl

def girl(lk, pose="s", frame=1, sw=3.0, with_box=True, with_fx=True, expr=None, digits=True, stand=0.0):
    """Pose: s (standing), m (walking), a (happy). Returns an SVG group in the 180x240 frame
    (with stand, she stands that much taller out of her box and reaches up to y = -stand).
    expr overrides the face: open, happy (eyes ^ ^), wow (surprised), smile."""
    geo = frame_geo(lk, stand)
    expr = expr or ("happy" if pose == "a" else "open")
    if pose == "m":
        bob = -3 if frame == 1 else 0
    elif pose == "a":
        bob = -4 if frame == 1 else -8
    else:
        bob = 0
    # never hop out of the top of the picture
    bob = min(0, max(bob, -(geo["hy"] + geo["hr"] / 40.0 * head_top(lk) + stand - 1)))
    hs = geo["hr"] / 40.0
    head_g = g(head(lk, sw / hs, expr),
               transform="translate(%s %s) scale(%s)" % (n(geo["hx"]), n(geo["hy"]), n(hs)))
    hair_behind = g(back_hair(lk, sw / hs), transform="translate(%s %s) scale(%s)" % (n(geo["hx"]), n(geo["hy"]), n(hs)))
    arm_g, spots = arms(sw, lk, geo, pose)
    hands_behind, hands_front = hand_layers(sw, lk, spots, pose, lk.prop)
    upper = [box_back(sw, lk) if with_box else "",
             hair_behind, torso(sw, lk, geo, digits=digits), arm_g,
             head_g.replace(back_hair(lk, sw / hs), "", 1),
             box_front(sw, lk) if with_box else "",
             hands_behind, props(sw, lk, spots, pose), hands_front,
             effects(sw, pose, frame, geo) if with_fx else ""]
    ft = feet(sw, lk, pose, frame) if with_box else ""
    if pose == "a":   # a little hop: the feet leave the ground too
        return g(g(ft, *upper, transform="translate(0 %s)" % bob))
    if pose == "m":   # a little waddle: the box leans into each step
        tilt = -2.0 if frame == 1 else 1.5
        return g(ft, g(*upper, transform="translate(0 %s) rotate(%s 90 226)" % (bob, n(tilt))))
    return g(ft, g(*upper, transform="translate(0 %s)" % bob))


def hanging_arms(sw, lk, geo, bot):
    tc, sy, hw = geo["tc"], geo["sy"], geo["hw"]
    sleeve = lk.sleeve or lk.top_col
    aw = 12.5 - 3 * (lk.g or 0.0)
    sl = geo.get("slope", 0.0) * 0.8
    return g(limb(tc - hw + 6, sy + 10 + sl, tc - hw - 4, bot + 10, aw, aw * 0.8, sleeve, sw),
             limb(tc + hw - 6, sy + 10 + sl, tc + hw + 4, bot + 10, aw, aw * 0.8, sleeve, sw))


def pose_arms(sw, lk, geo, bot):
    """Her arms in a portrait. lk.ppose = (left, right), each "chest" (holding her prop in
    front of her), "raise" (the hand up beside her head), "wave" (an open hand, waving) or
    "low" (hanging). Returns (arms behind, hands and prop in front)."""
    tc, sy, hw = geo["tc"], geo["sy"], geo["hw"]
    sleeve = lk.sleeve or lk.top_col
    gr = lk.g or 0.0
    aw = 12.5 - 3 * gr
    t = geo.get("torso", 40)
    sl = geo.get("slope", 0.0)
    poses = lk.ppose or ("chest", "chest")
    spots, back, front, waves = [], [], [], []
    for side, what in ((-1, poses[0]), (1, poses[1])):
        sx, sy2 = tc + side * (hw - 6), sy + 10 + sl * 0.8
        if what == "chest":
            # the box pose is held up high, the dress she sewed a little higher
            hy = sy + t * {"boxpose": 0.3, "sewn_dress": 0.5}.get(lk.pprop, 0.72)
            h = (tc - 16, hy + 6) if side < 0 else (tc + 14, hy + 4)
            e = (tc + side * (hw + 1), sy + t * 0.95 + 8)
        elif what == "raise":   # beside her head, never in front of it
            h = (tc + side * (max(hw + 4, geo["hr"] + 14)), sy - 12)
            e = (tc + side * (max(hw, geo["hr"]) + 14), sy + t * 0.42)
        elif what == "wave":
            h = (tc + side * (max(hw, geo["hr"]) + 12), sy - 2)
            e = (tc + side * (max(hw, geo["hr"]) + 12), sy + t * 0.5)
        else:
            h = (tc + side * (hw + 4), bot + 10)
            e = None
        spots.append(h)
        if e is None:
            back.append(limb(sx, sy2, h[0], h[1], aw, aw * 0.8, sleeve, sw))
            continue
        back.append(arm(sx, sy2, e[0], e[1], h[0], h[1], aw, sleeve, sw, sleeve_to=0.45))
        if what == "wave":
            waves.append(open_palm(sw, h[0], h[1], side, hand_size(lk), lk.glove))
    k, glove = hand_size(lk), lk.glove
    holding = [(x, y, -1 if i == 0 else 1) for i, ((x, y), w) in enumerate(zip(spots, poses)) if w not in ("wave", "low")]
    palms = [grip_back(x, y, k, sw, glove) for x, y, side in holding]
    fingers = [grip_front(x, y, k, sw, side, glove) for x, y, side in holding]
    if (lk.pprop or lk.prop) == "boxpose":   # the fingers themselves make the frame
        palms, fingers = [], [cheer_hand(x, y, k, sw, side, glove) for x, y, side in holding]
    big = {"rocket": 1.6, "sewn_dress": 2.1}.get(lk.pprop, 1.5)
    prop = props(sw, lk.copy_with(prop=lk.pprop or lk.prop), (spots[0], spots[1]), "s", scale=big)
    return g(*back), g(*palms, prop, *fingers, *waves)


def girl_parts(lk, sw=3.0, expr="open", bot=BOX_TOP + 14, broad=1.0, hold=False):
    """Head and body without the box (for portraits, icons and album pictures), in the
    sprite frame: (geo, hair behind, body with arms hanging, head)."""
    geo = frame_geo(lk)
    geo["hw"] *= broad
    geo["bw"] *= broad * 1.1
    hs = geo["hr"] / 40.0
    tr = "translate(%s %s) scale(%s)" % (n(geo["hx"]), n(geo["hy"]), n(hs))
    hair_behind = g(back_hair(lk, sw / hs), transform=tr)
    head_g = g(head(lk, sw / hs, expr).replace(back_hair(lk, sw / hs), "", 1), transform=tr)
    if hold and (lk.pprop or lk.prop or lk.ppose):
        arms_g, front = pose_arms(sw, lk, geo, bot)
        return geo, hair_behind, g(torso(sw, lk, geo, bot), arms_g, front), head_g
    return geo, hair_behind, g(torso(sw, lk, geo, bot), hanging_arms(sw, lk, geo, bot)), head_g
