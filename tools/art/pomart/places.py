"""The places of her pictures: a kit of backgrounds and props, one scene per look (a
background in picture units, any size, and the scene's props in her own sprite frame,
180 x 240), their composition with her in her box, and the full-stage ending places."""
import math
import random
from .palette import (BOX, BOX_SH, CORAL, CORAL_L, CREAM, HAIR, LAV, LEMON, MINT, NAVY, OUT, PINK,
    PINK_L, SKIN, SKY, SKY_L, TAPE, TEXT, WHITE)
from .chara_svg import (circle, ellipse, g, heart, heart_d, n, path, poly, rect, sparkle, star,
    svg_doc, text, write)
from .girl import bow, girl
from .looks import look, stand as stand_of
from .paths import svg_root

BG_SW = 2.5


# ---------------------------------------------------------------- background kit

def grad(gid, top, bot, vertical=True):
    return ('<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>') % (
        gid, "0" if vertical else "1", "1" if vertical else "0", top, bot)


class Pic:
    """Collects gradient definitions while a picture is being drawn."""
    def __init__(self, W, H, key):
        self.W, self.H, self.key, self.defs = W, H, key, []
        self.count = 0

    def grad(self, top, bot):
        self.count += 1
        gid = "%s_g%d" % (self.key, self.count)
        self.defs.append(grad(gid, top, bot))
        return "url(#%s)" % gid


def sky(p, top, bot, horizon=1.0):
    return rect(0, 0, p.W, p.H * horizon, fill=p.grad(top, bot))


def room(p, wall=CREAM, floor="#e8c9a0", floor_y=0.72, stripes=None):
    W, H = p.W, p.H
    fy = H * floor_y
    parts = [rect(0, 0, W, fy, fill=wall)]
    if stripes:
        for i in range(0, int(W / 40) + 2):
            parts.append(rect(i * 40, 0, 20, fy, fill=stripes, opacity=0.5))
    parts.append(rect(0, fy, W, H - fy, fill=floor))
    parts.append(path("M0,%s L%s,%s" % (n(fy), n(W), n(fy)), stroke=OUT, stroke_width=BG_SW))
    for i in range(1, 4):
        y = fy + (H - fy) * i / 4.0
        parts.append(path("M0,%s L%s,%s" % (n(y), n(W), n(y)), stroke="#d4b084", stroke_width=2))
    return g(*parts)


def window(x, y, w, h, inside, frame=WHITE):
    """A window with a view (inside is an SVG drawn in 0..w, 0..h)."""
    return g(rect(x - 6, y - 6, w + 12, h + 12, fill=frame, rx=8, stroke=OUT, stroke_width=BG_SW),
             g(inside, transform="translate(%s %s)" % (n(x), n(y))),
             rect(x, y, w, h, fill="none", rx=4, stroke=OUT, stroke_width=BG_SW),
             path("M%s,%s L%s,%s M%s,%s L%s,%s" % (n(x + w / 2), n(y), n(x + w / 2), n(y + h), n(x), n(y + h / 2), n(x + w), n(y + h / 2)),
                  stroke=frame, stroke_width=6),
             path("M%s,%s L%s,%s M%s,%s L%s,%s" % (n(x + w / 2), n(y), n(x + w / 2), n(y + h), n(x), n(y + h / 2), n(x + w), n(y + h / 2)),
                  stroke=OUT, stroke_width=1.5, opacity=0.5))


def stars(p, count, seed, area=(0, 0, 1, 0.6), big=False):
    r = random.Random(seed)
    parts = []
    x0, y0, x1, y1 = area
    for i in range(count):
        x = p.W * (x0 + (x1 - x0) * r.random())
        y = p.H * (y0 + (y1 - y0) * r.random())
        if i % 4 == 0 or big:
            parts.append(sparkle(x, y, r.uniform(5, 10), fill=LEMON, sw=1.5))
        else:
            parts.append(circle(x, y, r.uniform(1.5, 3), fill=WHITE, opacity=0.9))
    return g(*parts)


def moon(x, y, r):
    return g(circle(x, y, r, fill=LEMON, stroke=OUT, stroke_width=BG_SW),
             circle(x - r * 0.3, y + r * 0.2, r * 0.16, fill="#f3e08a"), circle(x + r * 0.25, y - r * 0.3, r * 0.1, fill="#f3e08a"))


def cloud(x, y, s, fill=WHITE):
    d = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z") % tuple(n(v) for v in (
        x - 40 * s, y + 10 * s,
        x - 56 * s, y + 10 * s, x - 52 * s, y - 14 * s, x - 30 * s, y - 10 * s,
        x - 26 * s, y - 34 * s, x + 10 * s, y - 36 * s, x + 14 * s, y - 12 * s,
        x + 36 * s, y - 22 * s, x + 56 * s, y, x + 40 * s, y + 10 * s,
        x + 10 * s, y + 14 * s, x - 10 * s, y + 14 * s, x - 40 * s, y + 10 * s))
    return path(d, fill=fill, stroke=OUT, stroke_width=BG_SW * 0.8, stroke_linejoin="round")


def hills(p, y, col, col2=None, amp=0.06):
    W, H = p.W, p.H
    y = H * y
    ridge = "M0,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s" % tuple(n(v) for v in (
        y, W * 0.2, y - H * amp, W * 0.35, y - H * amp, W * 0.5, y,
        W * 0.7, y + H * amp * 0.8, W * 0.85, y - H * amp * 0.6, W, y - H * amp * 0.3))
    # only the ridge is outlined: an outline down the picture's sides would show as a seam
    # where the place's margins run on beside it
    return g(path(ridge + " L%s,%s L0,%s Z" % (n(W), n(H), n(H)), fill=col),
             path(ridge, stroke=OUT, stroke_width=BG_SW, stroke_linejoin="round"))


def ground(p, y, col, line=True):
    parts = [rect(0, p.H * y, p.W, p.H * (1 - y), fill=col)]
    if line:
        parts.append(path("M0,%s L%s,%s" % (n(p.H * y), n(p.W), n(p.H * y)), stroke=OUT, stroke_width=BG_SW))
    return g(*parts)


def bunting(p, y, cols, sag=24):
    W = p.W
    y = p.H * y
    parts = [path("M0,%s Q%s,%s %s,%s" % (n(y), n(W / 2), n(y + sag * 2), n(W), n(y)), stroke=OUT, stroke_width=2)]
    k = 9
    for i in range(1, k):
        t = i / float(k)
        x = W * t
        yy = y + sag * 2 * 2 * t * (1 - t)
        parts.append(poly([(x - 14, yy - 1), (x + 14, yy - 1), (x, yy + 24)], fill=cols[i % len(cols)], stroke=OUT,
                          stroke_width=2, stroke_linejoin="round"))
    return g(*parts)


def lantern(x, y, s=1.0, col="#ff8a7a"):
    return g(path("M%s,%s L%s,%s" % (n(x), n(y - 30 * s), n(x), n(y - 18 * s)), stroke=OUT, stroke_width=2),
             ellipse(x, y, 16 * s, 20 * s, fill=col, stroke=OUT, stroke_width=BG_SW),
             path("M%s,%s Q%s,%s %s,%s M%s,%s Q%s,%s %s,%s" % tuple(n(v) for v in (
                 x - 6 * s, y - 19 * s, x - 12 * s, y, x - 6 * s, y + 19 * s, x + 6 * s, y - 19 * s, x + 12 * s, y, x + 6 * s, y + 19 * s)),
                  stroke="#e0685a", stroke_width=1.5),
             rect(x - 8 * s, y - 22 * s, 16 * s, 5 * s, fill=OUT), rect(x - 8 * s, y + 17 * s, 16 * s, 5 * s, fill=OUT),
             ellipse(x, y, 9 * s, 12 * s, fill=LEMON, opacity=0.35))


def firework(x, y, r, col):
    parts = []
    for i in range(12):
        a = math.radians(i * 30)
        parts.append(path("M%s,%s L%s,%s" % (n(x + r * 0.35 * math.cos(a)), n(y + r * 0.35 * math.sin(a)),
                                              n(x + r * math.cos(a)), n(y + r * math.sin(a))),
                          stroke=col, stroke_width=4, stroke_linecap="round"))
        parts.append(circle(x + r * 1.15 * math.cos(a), y + r * 1.15 * math.sin(a), 2.5, fill=col))
    return g(*parts)


def tree(x, y, s=1.0):
    return g(rect(x - 7 * s, y - 40 * s, 14 * s, 42 * s, fill="#b98a5e", stroke=OUT, stroke_width=BG_SW),
             circle(x, y - 62 * s, 34 * s, fill="#a8dcb8", stroke=OUT, stroke_width=BG_SW),
             circle(x - 12 * s, y - 70 * s, 8 * s, fill="#c6ecd2"))


def beams(p, xs, col=LEMON, top=0.0, bot=0.8, op=0.35):
    parts = []
    for x in xs:
        parts.append(poly([(p.W * x - 18, p.H * top), (p.W * x + 18, p.H * top), (p.W * x + 90, p.H * bot), (p.W * x - 90, p.H * bot)],
                          fill=col, opacity=op))
    return g(*parts)


def shelf(x, y, w, books):
    parts = [rect(x, y, w, 10, fill="#c9985e", stroke=OUT, stroke_width=BG_SW)]
    bx = x + 8
    for i, (bw, bh, col) in enumerate(books):
        parts.append(rect(bx, y - bh, bw, bh, fill=col, rx=2, stroke=OUT, stroke_width=2))
        bx += bw + 3
    return g(*parts)


def gear(cx, cy, r, col, sw=2):
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        rr = r if i % 2 == 0 else r * 0.78
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return g(poly(pts, fill=col, stroke=OUT, stroke_width=sw, stroke_linejoin="round"),
             circle(cx, cy, r * 0.32, fill=CREAM, stroke=OUT, stroke_width=sw))


def table(p, y, col="#d9b477", h=None):
    """A table top across the front of the picture."""
    return g(rect(-10, p.H * y, p.W + 20, 18, fill=col, stroke=OUT, stroke_width=BG_SW),
             rect(-10, p.H * y + 18, p.W + 20, p.H, fill="#c9985e", stroke=OUT, stroke_width=BG_SW))


# ---------------------------------------------------------------- props in the sprite frame (180 x 240)

def cookie_tray(x, y, sw):
    parts = [rect(x - 46, y - 8, 92, 16, fill="#d9dde6", rx=4, stroke=OUT, stroke_width=sw)]
    for i, (dx, rot) in enumerate(((-30, -12), (-8, 8), (14, -6), (34, 14))):
        parts.append(g(path(heart_d(0, 0, 9), fill="#e9b06a", stroke=OUT, stroke_width=sw * 0.8),
                       path(heart_d(0, 0.5, 5.5), fill="#f3c98a"),
                       transform="translate(%s %s) rotate(%d) scale(1 %s)" % (n(x + dx), n(y - 14), rot, "0.9" if i % 2 else "1.1")))
    return g(*parts)


def flour_puffs(sw):
    return g(*[circle(x, y, r, fill=WHITE, opacity=0.8) for x, y, r in ((30, 110, 8), (40, 100, 5), (150, 120, 7), (140, 108, 4), (60, 90, 3))])


def cake(x, y, s, sw):
    parts = [ellipse(x, y + 2, 40 * s, 8 * s, fill="#d9dde6", stroke=OUT, stroke_width=sw),
             rect(x - 32 * s, y - 30 * s, 64 * s, 30 * s, fill=CREAM, rx=6 * s, stroke=OUT, stroke_width=sw),
             path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s" % tuple(n(v) for v in (
                 x - 32 * s, y - 22 * s, x - 24 * s, y - 12 * s, x - 16 * s, y - 22 * s, x - 8 * s, y - 12 * s, x, y - 22 * s,
                 x + 8 * s, y - 12 * s, x + 16 * s, y - 22 * s, x + 24 * s, y - 12 * s, x + 32 * s, y - 22 * s)),
                  fill="none", stroke=PINK, stroke_width=4 * s)]
    for dx in (-20, 0, 20):
        parts.append(path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(n(v) for v in (
            x + dx * s, y - 30 * s, x + (dx - 9) * s, y - 32 * s, x + (dx - 7) * s, y - 46 * s, x + dx * s, y - 44 * s,
            x + (dx + 7) * s, y - 46 * s, x + (dx + 9) * s, y - 32 * s, x + dx * s, y - 30 * s)),
            fill="#ff6b81", stroke=OUT, stroke_width=sw * 0.8))
        parts.append(path("M%s,%s l-3,-4 M%s,%s l3,-4" % (n(x + dx * s), n(y - 44 * s), n(x + dx * s), n(y - 44 * s)),
                          stroke="#7cc99a", stroke_width=2.5 * s))
    parts.append(rect(x - 2 * s, y - 60 * s, 4 * s, 14 * s, fill=LEMON, stroke=OUT, stroke_width=sw * 0.7))
    parts.append(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(n(v) for v in (
        x, y - 72 * s, x + 5 * s, y - 66 * s, x, y - 60 * s, x - 5 * s, y - 66 * s, x, y - 72 * s)), fill=CORAL, stroke=OUT,
        stroke_width=sw * 0.6))
    return g(*parts)


def bottle_rocket(x, y, sw):
    return g(path("M%s,%s L%s,%s L%s,%s Z" % (n(x - 14), n(y - 10), n(x - 34), n(y + 14), n(x - 14), n(y + 10)), fill=BOX, stroke=OUT, stroke_width=sw),
             path("M%s,%s L%s,%s L%s,%s Z" % (n(x + 14), n(y - 10), n(x + 34), n(y + 14), n(x + 14), n(y + 10)), fill=BOX, stroke=OUT, stroke_width=sw),
             path("M%s,%s C%s,%s %s,%s %s,%s L%s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % tuple(n(v) for v in (
                 x, y - 70, x + 16, y - 60, x + 16, y - 40, x + 15, y - 30, x + 15, y + 14, x - 15, y + 14,
                 x - 15, y - 30, x - 16, y - 60, x, y - 70)), fill=SKY_L, fill_opacity=0.9, stroke=OUT, stroke_width=sw),
             path("M%s,%s L%s,%s" % (n(x - 6), n(y - 50), n(x - 6), n(y)), stroke=WHITE, stroke_width=4),
             circle(x + 2, y - 30, 5, fill=WHITE, stroke=OUT, stroke_width=sw * 0.7),
             circle(x + 1, y - 31, 1.2, fill=OUT), circle(x + 4, y - 31, 1.2, fill=OUT),
             path("M%s,%s L%s,%s L%s,%s Z" % (n(x - 10), n(y + 14), n(x), n(y + 34), n(x + 10), n(y + 14)), fill=LEMON, stroke=OUT, stroke_width=sw * 0.8))


def telescope(x, y, sw):
    return g(path("M%s,%s L%s,%s M%s,%s L%s,%s M%s,%s L%s,%s" % tuple(n(v) for v in (
        x, y, x - 16, y + 40, x, y, x + 16, y + 40, x, y, x, y + 42)), stroke=OUT, stroke_width=sw * 1.2),
        g(rect(-30, -8, 60, 16, fill=NAVY, rx=4, stroke=OUT, stroke_width=sw),
          rect(24, -11, 12, 22, fill=SKY, rx=3, stroke=OUT, stroke_width=sw),
          transform="translate(%s %s) rotate(-35)" % (n(x), n(y - 4))))


def signpost(x, y, sw):
    return g(rect(x - 4, y - 90, 8, 92, fill="#b98a5e", stroke=OUT, stroke_width=sw),
             path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (
                 x - 4, y - 86, x + 40, y - 86, x + 50, y - 76, x + 40, y - 66, x - 4, y - 66)), fill="#d9b477", stroke=OUT, stroke_width=sw),
             path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (
                 x + 4, y - 60, x - 40, y - 60, x - 50, y - 50, x - 40, y - 40, x + 4, y - 40)), fill="#d9b477", stroke=OUT, stroke_width=sw),
             path("M%s,%s L%s,%s M%s,%s L%s,%s" % (n(x + 6), n(y - 76), n(x + 30), n(y - 76), n(x - 6), n(y - 50), n(x - 30), n(y - 50)),
                  stroke=BOX_SH, stroke_width=3, stroke_dasharray="5 4"))


def graph_paper(x, y, sw):
    parts = [g(rect(-30, -22, 60, 44, fill=WHITE, stroke=OUT, stroke_width=sw),
               *[path("M%s,-22 L%s,22" % (n(-30 + 10 * i), n(-30 + 10 * i)), stroke=SKY_L, stroke_width=1) for i in range(1, 6)],
               *[path("M-30,%s L30,%s" % (n(-22 + 11 * i), n(-22 + 11 * i)), stroke=SKY_L, stroke_width=1) for i in range(1, 4)],
               path("M-24,14 L-12,4 L0,8 L12,-6 L24,-14", stroke=CORAL, stroke_width=2.5),
               transform="translate(%s %s) rotate(-8)" % (n(x), n(y)))]
    return g(*parts)


def flat_box(x, y, sw):
    return g(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (x - 40, y, x + 34, y - 6, x + 44, y + 8, x - 30, y + 14)),
                  fill=BOX, stroke=OUT, stroke_width=sw),
             path("M%s,%s L%s,%s" % (n(x - 10), n(y - 2), n(x), n(y + 11)), stroke=BOX_SH, stroke_width=2))


def dress_prop(x, y, sw):
    return g(path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(n(v) for v in (
        x - 12, y - 40, x + 12, y - 40, x + 14, y - 20, x + 34, y + 30, x - 34, y + 30, x - 34, y + 30,
        x - 14, y - 20, x - 12, y - 40)), fill=PINK_L, stroke=OUT, stroke_width=sw),
        path("M%s,%s Q%s,%s %s,%s" % (n(x - 34), n(y + 30), n(x), n(y + 40), n(x + 34), n(y + 30)), fill=WHITE, stroke=OUT, stroke_width=sw * 0.8),
        bow(x, y - 20, 7, PINK, sw * 0.8),
        path("M%s,%s L%s,%s" % (n(x - 20), n(y + 10), n(x + 20), n(y + 10)), stroke=PINK, stroke_width=2, stroke_dasharray="3 3"))


def front_desk(sw, col="#d9b477", top=176):
    """A desk across the front of the picture, in her sprite frame (she stands behind it)."""
    parts = [rect(-200, top, 580, 10, fill=col, stroke=OUT, stroke_width=sw),
             rect(-200, top + 10, 580, 160, fill="#c9985e", stroke=OUT, stroke_width=sw)]
    for x in (-60, 90, 240):
        parts.append(rect(x - 56, top + 22, 112, 44, rx=6, fill="#d9ad74", stroke=OUT, stroke_width=sw * 0.8))
        parts.append(rect(x - 14, top + 38, 28, 8, rx=4, fill=CREAM, stroke=OUT, stroke_width=sw * 0.7))
    return g(*parts)


def side_table(x, top, w, sw, col="#d9b477"):
    """A small table beside her box, in her sprite frame: its top at y top, its legs down
    to the floor her box stands on."""
    return g(rect(x - w / 2.0 + 8, top + 10, 8, 240 - top - 10, fill="#c9985e", stroke=OUT, stroke_width=sw * 0.8),
             rect(x + w / 2.0 - 16, top + 10, 8, 240 - top - 10, fill="#c9985e", stroke=OUT, stroke_width=sw * 0.8),
             rect(x - w / 2.0 + 6, top + 10, w - 12, 20, fill="#c9985e", stroke=OUT, stroke_width=sw * 0.8),
             rect(x - w / 2.0, top, w, 11, rx=3, fill=col, stroke=OUT, stroke_width=sw))


def gears_desk(sw):
    top = 176
    return g(front_desk(sw, "#cfd6e4", top),
             gear(-4, top - 9, 11, SKY, sw), gear(18, top - 6, 7, LEMON, sw), gear(128, top - 10, 12, "#e8ecf4", sw),
             path("M222,%s q4,-7 8,0 q4,-7 8,0 q4,-7 8,0" % n(top), stroke=OUT, stroke_width=sw * 0.9))


def train(x, y, s=1.0):
    parts = []
    for i in range(3):
        cx = x + i * 34 * s
        parts.append(rect(cx, y - 16 * s, 30 * s, 16 * s, fill=CREAM if i else CORAL_L, rx=4 * s, stroke=OUT, stroke_width=2))
        parts.append(rect(cx + 5 * s, y - 12 * s, 8 * s, 6 * s, fill=LEMON, stroke=OUT, stroke_width=1.2))
        parts.append(rect(cx + 17 * s, y - 12 * s, 8 * s, 6 * s, fill=LEMON, stroke=OUT, stroke_width=1.2))
    return g(*parts)


def mic_stand(x, y, sw):
    return g(path("M%s,%s L%s,%s" % (n(x), n(y), n(x), n(y - 70)), stroke=OUT, stroke_width=sw * 1.3))


def lightsticks(p, y, cols):
    parts = []
    for i in range(10):
        x = p.W * (0.05 + 0.1 * i)
        yy = p.H * y + (i % 2) * 14
        col = cols[i % len(cols)]
        parts.append(g(circle(x, yy + 20, 16, fill="#5a4a6e", stroke=OUT, stroke_width=2),
                       path("M%s,%s L%s,%s" % (n(x), n(yy + 8), n(x + (6 if i % 2 else -6)), n(yy - 22)), stroke=col, stroke_width=7, stroke_linecap="round"),
                       path("M%s,%s L%s,%s" % (n(x), n(yy + 8), n(x + (6 if i % 2 else -6)), n(yy - 22)), stroke=WHITE, stroke_width=2, stroke_linecap="round", opacity=0.7)))
    return g(*parts)


def arch(p, cx, top, w, col):
    W, H = p.W, p.H
    return g(path("M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s L%s,%s" % tuple(n(v) for v in (
        cx - w / 2, H, cx - w / 2, top + w / 2, w / 2, w / 2, cx + w / 2, top + w / 2, cx + w / 2, H)),
        fill=col, stroke=OUT, stroke_width=BG_SW),
        *[circle(cx + (w / 2 + 2) * math.cos(math.radians(a)), top + w / 2 - (w / 2 + 2) * math.sin(math.radians(a)), 12,
                 fill=(PINK_L, WHITE, LEMON)[i % 3], stroke=OUT, stroke_width=2) for i, a in enumerate(range(0, 181, 20))])


def petals(p, count, seed):
    r = random.Random(seed)
    parts = []
    for i in range(count):
        x, y = r.uniform(0, p.W), r.uniform(0, p.H * 0.75)
        parts.append(ellipse(x, y, 6, 3.5, fill=(PINK_L, WHITE, PINK)[i % 3], stroke=OUT, stroke_width=1.2,
                             transform="rotate(%d %s %s)" % (r.randint(0, 180), n(x), n(y))))
    return g(*parts)


def awning(p, y, cols):
    W = p.W
    k = 8
    w = W / float(k)
    parts = []
    for i in range(k):
        parts.append(path("M%s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(n(v) for v in (
            i * w, y - 40, (i + 1) * w, y - 40, (i + 1) * w, y, (i + 0.5) * w, y + 18, i * w, y)),
            fill=cols[i % 2], stroke=OUT, stroke_width=BG_SW, stroke_linejoin="round"))
    return g(*parts)


def showcase_cakes(p, y):
    W = p.W
    parts = [rect(W * 0.04, y, W * 0.92, 70, fill=SKY_L, fill_opacity=0.6, rx=8, stroke=OUT, stroke_width=BG_SW)]
    for i, col in enumerate((PINK_L, LEMON, CREAM, MINT, PINK_L)):
        x = W * (0.12 + 0.19 * i)
        parts.append(rect(x - 18, y + 30, 36, 28, fill=col, rx=5, stroke=OUT, stroke_width=2))
        parts.append(circle(x, y + 26, 5, fill="#ff6b81", stroke=OUT, stroke_width=1.6))
    return g(*parts)


def cups_counter(p, y):
    W = p.W
    parts = [rect(-10, y, W + 20, 16, fill="#b98a5e", stroke=OUT, stroke_width=BG_SW)]
    for i, col in enumerate((PINK_L, SKY_L, MINT, LEMON, LAV, CORAL_L)):
        x = W * (0.1 + 0.16 * i)
        parts.append(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (x - 12, y - 22, x + 12, y - 22, x + 9, y, x - 9, y)),
                          fill=col, stroke=OUT, stroke_width=2))
        parts.append(path("M%s,%s Q%s,%s %s,%s" % (n(x + 12), n(y - 18), n(x + 19), n(y - 14), n(x + 10), n(y - 6)), stroke=OUT, stroke_width=2))
    return g(*parts)


def umbrella_stand(x, y, sw):
    return g(path("M%s,%s L%s,%s" % (n(x - 6), n(y - 10), n(x - 14), n(y - 70)), stroke=SKY, stroke_width=6, stroke_linecap="round"),
             path("M%s,%s L%s,%s" % (n(x + 6), n(y - 10), n(x + 12), n(y - 66)), stroke=PINK, stroke_width=6, stroke_linecap="round"),
             path("M%s,%s q-6,-6 -10,0" % (n(x - 14), n(y - 70)), stroke=OUT, stroke_width=sw),
             rect(x - 18, y - 30, 36, 32, fill=BOX, stroke=OUT, stroke_width=sw),
             path("M%s,%s L%s,%s" % (n(x - 18), n(y - 22), n(x + 18), n(y - 22)), stroke=BOX_SH, stroke_width=2))


def open_book(x, y, sw, w=70):
    h = w * 0.6
    return g(path("M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(n(v) for v in (
        x - w, y - h, x - w / 2, y - h - 8, x, y - h, x, y, x - w / 2, y - 8, x - w, y)), fill=WHITE, stroke=OUT, stroke_width=sw),
        path("M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(n(v) for v in (
            x + w, y - h, x + w / 2, y - h - 8, x, y - h, x, y, x + w / 2, y - 8, x + w, y)), fill=WHITE, stroke=OUT, stroke_width=sw),
        # the picture on the left page: a little box with a girl peeking out, rain drops
        rect(x - w * 0.72, y - h * 0.5, w * 0.4, h * 0.34, fill=BOX, stroke=OUT, stroke_width=sw * 0.7),
        circle(x - w * 0.52, y - h * 0.58, w * 0.1, fill=SKIN, stroke=OUT, stroke_width=sw * 0.7),
        path("M%s,%s Q%s,%s %s,%s" % (n(x - w * 0.63), n(y - h * 0.6), n(x - w * 0.52), n(y - h * 0.8), n(x - w * 0.41), n(y - h * 0.6)),
             fill=HAIR, stroke=OUT, stroke_width=sw * 0.7),
        path("M%s,%s l-2,5 M%s,%s l-2,5" % (n(x - w * 0.85), n(y - h * 0.8), n(x - w * 0.25), n(y - h * 0.85)), stroke=SKY, stroke_width=2),
        # right page: light streaming in
        sparkle(x + w * 0.5, y - h * 0.5, w * 0.16, fill=LEMON, sw=sw * 0.7))


def crayons(x, y, sw):
    parts = []
    for i, col in enumerate((PINK, CORAL, SKY, MINT)):
        parts.append(g(rect(-3.5, -18, 7, 30, fill=col, stroke=OUT, stroke_width=sw * 0.7),
                       path("M-3.5,-18 L0,-25 L3.5,-18 Z", fill=col, stroke=OUT, stroke_width=sw * 0.7),
                       transform="translate(%s %s) rotate(%d)" % (n(x + i * 11), n(y), -70 + i * 8)))
    return g(*parts)


def flasks_row(p, y):
    W = p.W
    parts = [rect(-10, y, W + 20, 14, fill="#cfd6e4", stroke=OUT, stroke_width=BG_SW)]
    for i, col in enumerate((MINT, PINK_L, SKY, LEMON)):
        x = W * (0.12 + 0.25 * i)
        parts.append(path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (
            x - 6, y - 60, x + 6, y - 60, x + 6, y - 38, x + 20, y, x - 20, y, x - 6, y - 38)), fill=WHITE, stroke=OUT, stroke_width=2))
        parts.append(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (x - 13, y - 18, x + 13, y - 18, x + 19, y - 1, x - 19, y - 1)),
                          fill=col, stroke="none"))
        parts.append(circle(x + 3, y - 68, 4, fill=col, stroke=OUT, stroke_width=1.5))
    return g(*parts)


def corrugated_house(x, y, sw):
    return g(path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (
        x - 30, y, x - 30, y - 34, x, y - 56, x + 30, y - 34, x + 30, y)), fill=BOX, stroke=OUT, stroke_width=sw),
        path("M%s,%s q5,-6 10,0 q5,-6 10,0 q5,-6 10,0 q5,-6 10,0 q5,-6 10,0 q5,-6 10,0" % (n(x - 30), n(y - 14)), stroke=BOX_SH, stroke_width=2),
        rect(x - 8, y - 24, 16, 24, fill=CREAM, rx=3, stroke=OUT, stroke_width=sw * 0.8),
        heart(x, y - 36, 4, fill=PINK, sw=sw * 0.7))


def planet(x, y, r):
    return g(circle(x, y, r, fill="#9ad1f0", stroke=OUT, stroke_width=BG_SW),
             path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(n(v) for v in (
                 x - r * 0.6, y - r * 0.4, x - r * 0.2, y - r * 0.7, x + r * 0.3, y - r * 0.2, x + r * 0.1, y + r * 0.1,
                 x - r * 0.2, y + r * 0.4, x - r * 0.8, y + r * 0.2, x - r * 0.6, y - r * 0.4)), fill="#a8dcb8", stroke=OUT, stroke_width=2),
             path("M%s,%s C%s,%s %s,%s %s,%s" % (n(x + r * 0.3), n(y + r * 0.5), n(x + r * 0.6), n(y + r * 0.3), n(x + r * 0.7), n(y + r * 0.6), n(x + r * 0.4), n(y + r * 0.75)),
                  fill=WHITE, stroke=OUT, stroke_width=2))


def goal_net(p, x, y, w, h):
    parts = [rect(x, y, w, h, fill=WHITE, fill_opacity=0.25, stroke=WHITE, stroke_width=6)]
    for i in range(1, 8):
        parts.append(path("M%s,%s L%s,%s" % (n(x + w * i / 8.0), n(y), n(x + w * i / 8.0), n(y + h)), stroke=WHITE, stroke_width=1.5, opacity=0.8))
    for i in range(1, 4):
        parts.append(path("M%s,%s L%s,%s" % (n(x), n(y + h * i / 4.0), n(x + w), n(y + h * i / 4.0)), stroke=WHITE, stroke_width=1.5, opacity=0.8))
    return g(*parts)


def field(p, y):
    W, H = p.W, p.H
    parts = [rect(0, H * y, W, H, fill="#8fd3a0")]
    for i in range(0, 8, 2):
        parts.append(rect(0, H * y + i * 40, W, 40, fill="#a3dcb0"))
    parts.append(path("M0,%s L%s,%s" % (n(H * y), n(W), n(H * y)), stroke=OUT, stroke_width=BG_SW))
    return g(*parts)


def stands(p, y0, y1, cols):
    W, H = p.W, p.H
    parts = [rect(0, H * y0, W, H * (y1 - y0), fill="#cfd6e4")]
    rows = 4
    for r_ in range(rows):
        yy = H * y0 + (r_ + 0.6) * H * (y1 - y0) / rows
        for i in range(14):
            x = W * (i + (0.5 if r_ % 2 else 0)) / 13.0
            parts.append(circle(x, yy, 8, fill=cols[(i + r_) % len(cols)]))
    return g(*parts)


def mountains(p, y):
    W, H = p.W, p.H
    y = H * y
    return g(path("M%s,%s L%s,%s L%s,%s Z" % (n(-W * 0.1), n(y), n(W * 0.3), n(y - H * 0.34), n(W * 0.7), n(y)), fill="#b9c7e8", stroke=OUT, stroke_width=BG_SW),
             path("M%s,%s L%s,%s L%s,%s Z" % (n(W * 0.3), n(y), n(W * 0.72), n(y - H * 0.46), n(W * 1.15), n(y)), fill="#a6b6df", stroke=OUT, stroke_width=BG_SW, stroke_linejoin="round"),
             path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (
                 W * 0.62, y - H * 0.34, W * 0.72, y - H * 0.46, W * 0.82, y - H * 0.34, W * 0.76, y - H * 0.37, W * 0.69, y - H * 0.33)),
                  fill=WHITE, stroke=OUT, stroke_width=2, stroke_linejoin="round"),
             path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (
                 W * 0.23, y - H * 0.26, W * 0.3, y - H * 0.34, W * 0.37, y - H * 0.26, W * 0.3, y - H * 0.28)),
                  fill=WHITE, stroke=OUT, stroke_width=2, stroke_linejoin="round"))


# ---------------------------------------------------------------- scenes


def _scene_1(p, sw, opt):
    W, H = p.W, p.H
    rain_view = g(rect(0, 0, 120, 100, fill=SKY_L), path("M-10,90 A60,60 0 0 1 130,90", stroke=PINK, stroke_width=6),
                  path("M2,90 A48,48 0 0 1 118,90", stroke=LEMON, stroke_width=6),
                  path("M14,90 A36,36 0 0 1 106,90", stroke=SKY, stroke_width=6), cloud(20, 84, 0.4), cloud(104, 86, 0.35))
    bg = g(room(p, wall=CREAM, stripes=LEMON), window(W * 0.62, H * 0.12, 120, 100, rain_view))
    front = g(path("M8,60 L2,40 M22,50 L24,30", stroke=OUT, stroke_width=2.2),
              path("M166,38 L172,38 L170,62 L168,62 Z", fill=CORAL, stroke=OUT, stroke_width=sw * 0.6, stroke_linejoin="round"),
              circle(169, 70, 3, fill=CORAL, stroke=OUT, stroke_width=sw * 0.6))
    opt.update(expr="wow")
    return bg, "", front


def _scene_2(p, sw, opt):
    bg = g(room(p, wall=PINK_L, stripes=WHITE), bunting(p, 0.06, (PINK, WHITE, LEMON)))
    front = g(*[heart(x, y, s, fill=c, sw=1.2) for x, y, s, c in (
        (40, 170, 7, PINK), (70, 212, 6, WHITE), (100, 172, 5, LEMON), (120, 214, 7, PINK_L), (148, 180, 6, PINK),
        (36, 206, 5, PINK_L), (90, 196, 4, PINK), (150, 204, 5, WHITE))])
    opt.update(pose="a", frame=1)
    return bg, "", front


def _scene_3(p, sw, opt):
    W, H = p.W, p.H
    bg = g(sky(p, SKY_L, WHITE), cloud(W * 0.2, H * 0.15, 0.8), tree(W * 0.85, H * 0.7, 1.4), ground(p, 0.68, "#a8dcb8"))
    flowers = g(*[g(*[circle(x + 7 * math.cos(a), y + 7 * math.sin(a), 5, fill=c, stroke=OUT, stroke_width=1.5)
                      for a in (0, 1.26, 2.51, 3.77, 5.03)], circle(x, y, 3.4, fill=LEMON, stroke=OUT, stroke_width=1.4))
                    for x, y, c in ((W * 0.12, H * 0.8, WHITE), (W * 0.2, H * 0.9, PINK_L), (W * 0.86, H * 0.84, LEMON), (W * 0.76, H * 0.94, WHITE))])
    bg = g(bg, flowers)
    # a tumble: dust puffs by her feet, a sweat drop, laces undone
    front = g(cloud(18, 232, 0.22, fill=CREAM), cloud(160, 234, 0.18, fill=CREAM),
              path("M150,58 C154,64 156,68 154,71 C152,74 147,73 147,69 C147,66 149,62 150,58 Z", fill=SKY_L, stroke=OUT, stroke_width=sw * 0.7),
              path("M52,238 q-8,8 -16,3 M68,238 q8,8 16,3", stroke=OUT, stroke_width=sw * 0.7))
    opt.update(expr="smile")
    return bg, "", front


def _scene_4(p, sw, opt):
    W, H = p.W, p.H
    bg = g(sky(p, "#2e3f63", NAVY), stars(p, 40, 4), moon(W * 0.78, H * 0.14, 34), room(p, wall="none", floor="#6b6f8e", floor_y=0.8))
    opt.update(expr="wow")
    return bg, "", ""


def _scene_5(p, sw, opt):
    W, H = p.W, p.H
    tiles = g(*[rect(x, y, 38, 38, fill=WHITE if (x / 40 + y / 40) % 2 else MINT, opacity=0.7)
                for x in range(0, int(W) + 40, 40) for y in range(0, int(H * 0.6), 40)])
    bg = g(rect(0, 0, W, H, fill=CREAM), tiles, table(p, 0.74))
    front = g(cookie_tray(90, 178, sw), flour_puffs(sw))
    opt.update(pose="a", frame=1)
    return bg, "", front


def _scene_6(p, sw, opt):
    W, H = p.W, p.H
    bg = g(sky(p, SKY_L, WHITE), cloud(W * 0.75, H * 0.16, 0.7), field(p, 0.64), tree(W * 0.1, H * 0.64, 1.0))
    front = g(path("M150,110 L186,110 M156,124 L192,124 M150,138 L180,138", stroke=WHITE, stroke_width=4),
              path("M150,110 L186,110 M156,124 L192,124 M150,138 L180,138", stroke=OUT, stroke_width=1.2))
    opt.update(pose="m", frame=1)
    return bg, "", front


def _scene_7(p, sw, opt):
    W, H = p.W, p.H
    bg = g(room(p, wall=SKY_L, floor="#c9b9a0"), shelf(W * 0.08, H * 0.3, W * 0.4, [(14, 40, NAVY), (12, 34, SKY), (16, 44, CREAM), (10, 30, LEMON)]))
    # her workbench beside the box: the stopped alarm clock opened up, gears and a spring
    front = g(side_table(222, 176, 70, sw, "#cfd6e4"),
              gear(198, 166, 10, SKY, sw), gear(213, 170, 6, LEMON, sw), gear(247, 166, 9, "#e8ecf4", sw),
              g(circle(-12, -15, 6, fill=LEMON, stroke=OUT, stroke_width=sw * 0.8),
                circle(12, -15, 6, fill=LEMON, stroke=OUT, stroke_width=sw * 0.8),
                path("M-9,12 L-13,19 M9,12 L13,19", stroke=OUT, stroke_width=sw),
                circle(0, 0, 15, fill=CORAL_L, stroke=OUT, stroke_width=sw),
                circle(0, 0, 11, fill=WHITE, stroke=OUT, stroke_width=sw * 0.6),
                path("M0,0 L0,-7 M0,0 L5,3", stroke=OUT, stroke_width=sw * 0.8),
                transform="translate(226 157)"),
              gear(-2, 234, 8, SKY, sw), gear(-16, 238, 5, LEMON, sw))
    opt.update(dx=-0.1)
    return bg, "", front


def _scene_8(p, sw, opt):
    W, H = p.W, p.H
    bg = g(sky(p, "#3a3f6e", "#6b5a8e"), firework(W * 0.2, H * 0.16, 46, PINK), firework(W * 0.8, H * 0.22, 36, LEMON),
           stars(p, 16, 8, (0, 0, 1, 0.3)), path("M0,%s Q%s,%s %s,%s" % (n(H * 0.34), n(W / 2), n(H * 0.44), n(W), n(H * 0.34)), stroke=OUT, stroke_width=2),
           *[lantern(W * t, H * 0.34 + H * 0.1 * 4 * t * (1 - t) * 1.0 + 24, 1.0, ("#ff8a7a", "#ffb36b")[i % 2]) for i, t in enumerate((0.12, 0.32, 0.52, 0.72, 0.9))],
           ground(p, 0.8, "#5a4a6e"))
    opt.update(expr="smile")
    return bg, "", ""


def _scene_9(p, sw, opt):
    W, H = p.W, p.H
    trail = g(poly([(W * 0.28, H), (W * 0.72, H), (W * 0.53, H * 0.7), (W * 0.47, H * 0.7)], fill="#efe0bc", stroke=OUT,
                   stroke_width=2, stroke_linejoin="round"),
              poly([(W * 0.47, H * 0.7), (W * 0.5, H * 0.7), (W * 0.22, H * 0.6), (W * 0.18, H * 0.6)], fill="#efe0bc", stroke=OUT,
                   stroke_width=2, stroke_linejoin="round"))
    bg = g(sky(p, SKY_L, WHITE), cloud(W * 0.18, H * 0.12, 0.5), mountains(p, 0.6), hills(p, 0.66, "#a8dcb8"), trail,
           tree(W * 0.9, H * 0.74, 0.9))
    back = signpost(-24, 238, sw)
    return bg, back, ""


def _scene_10(p, sw, opt):
    W, H = p.W, p.H
    bg = g(sky(p, "#a9d6f6", SKY_L), cloud(W * 0.2, H * 0.2, 0.6), cloud(W * 0.8, H * 0.12, 0.5), ground(p, 0.74, "#a8dcb8"))
    front = bottle_rocket(-8, 190, sw)
    opt.update(pose="a", frame=2, dx=0.08)
    return bg, "", front


def _scene_11(p, sw, opt):
    bg = g(room(p, wall=LAV, stripes=WHITE), bunting(p, 0.05, (PINK, LEMON, MINT, SKY)), table(p, 0.8, col=PINK_L))
    front = cake(90, 170, 1.0, sw)
    opt.update(expr="smile")
    return bg, "", front


def _scene_12(p, sw, opt):
    W, H = p.W, p.H
    bg = g(sky(p, SKY_L, WHITE), stands(p, 0.18, 0.48, (CORAL, LEMON, WHITE, SKY)), field(p, 0.48),
           path("M0,%s L%s,%s" % (n(H * 0.8), n(W), n(H * 0.8)), stroke=WHITE, stroke_width=5))
    return bg, "", ""


def _scene_13(p, sw, opt):
    W, H = p.W, p.H
    bg = g(room(p, wall="#3e4a6e", floor="#5a5f80"), window(W * 0.1, H * 0.1, 110, 90, g(rect(0, 0, 110, 90, fill=NAVY), moon(80, 26, 14),
                                                                                          circle(30, 30, 2, fill=WHITE), circle(50, 60, 2, fill=WHITE))))
    # late at night beside her desk: the desk lamp's light, her graph, a flattened box, a mug
    lamp = g(path("M256,176 L256,100 L238,86", stroke=OUT, stroke_width=sw * 1.2),
             path("M212,92 L242,72 L248,98 Z", fill=LEMON, stroke=OUT, stroke_width=sw * 0.8),
             poly([(220, 98), (246, 94), (272, 176), (190, 176)], fill=LEMON, opacity=0.25))
    front = g(side_table(230, 176, 76, sw, "#b98a5e"), lamp, graph_paper(216, 160, sw),
              g(rect(-7, -16, 14, 18, rx=3, fill=CREAM, stroke=OUT, stroke_width=sw * 0.8),
                path("M7,-12 q6,2 0,8", stroke=OUT, stroke_width=sw * 0.8), transform="translate(250 176)"),
              g(flat_box(0, 0, sw), transform="translate(-20 206) rotate(-72)"))
    opt.update(dx=-0.1)
    return bg, "", front


def _scene_14(p, sw, opt):
    W, H = p.W, p.H
    bg = g(room(p, wall=PINK_L, stripes=WHITE), window(W * 0.64, H * 0.1, 110, 100, g(rect(0, 0, 110, 100, fill="#5a5f8e"), moon(30, 30, 14), circle(80, 60, 2, fill=WHITE))))
    front = dress_prop(92, 166, sw)
    opt.update(expr="smile")
    return bg, "", front


def _scene_15(p, sw, opt):
    W, H = p.W, p.H
    bg = g(sky(p, "#ffb38a", "#ffe0b0"), circle(W * 0.5, H * 0.5, 60, fill="#fff1a8", opacity=0.9),
           hills(p, 0.56, "#e0a07a", amp=0.03), train(W * 0.06, H * 0.55, 0.9),
           hills(p, 0.7, "#c98f6e", amp=0.05), ground(p, 0.86, "#b47c60", line=False))
    opt.update(expr="smile", dx=0.12)
    return bg, "", ""


def _scene_16(p, sw, opt):
    W, H = p.W, p.H
    roof = g(poly([(0, H * 0.74), (W, H * 0.66), (W, H), (0, H)], fill="#8e7aa8", stroke=OUT, stroke_width=BG_SW),
             *[path("M0,%s L%s,%s" % (n(H * (0.74 + 0.06 * i)), n(W), n(H * (0.66 + 0.06 * i))), stroke="#7a6894", stroke_width=3) for i in range(1, 5)])
    bg = g(sky(p, "#1f2b4a", "#44597d"), stars(p, 60, 16, (0, 0, 1, 0.62)), path("M%s,%s Q%s,%s %s,%s" % (n(W * 0.1), n(H * 0.1), n(W * 0.3), n(H * 0.05), n(W * 0.45), n(H * 0.16)),
                                                                                    stroke=WHITE, stroke_width=2.5, stroke_dasharray="2 6"), roof)
    back = telescope(-18, 150, sw)
    opt.update(expr="smile", dx=0.08)
    return bg, back, ""


def _scene_17(p, sw, opt):
    """idol"""
    W, H = p.W, p.H
    bg = g(rect(0, 0, W, H, fill="#3a2f5e"), beams(p, (0.15, 0.5, 0.85), col=PINK_L), stars(p, 24, 17, (0, 0, 1, 0.5), big=True),
           rect(0, H * 0.74, W, H * 0.26, fill="#8e6aa8"), path("M0,%s L%s,%s" % (n(H * 0.74), n(W), n(H * 0.74)), stroke=OUT, stroke_width=BG_SW),
           lightsticks(p, 0.88, (PINK, LEMON, SKY)))
    opt.update(pose="a", frame=2, dy=-0.07)
    return bg, "", ""


def _scene_18(p, sw, opt):
    """pastry chef"""
    W, H = p.W, p.H
    bg = g(rect(0, 0, W, H, fill=CREAM), awning(p, H * 0.14, (PINK, WHITE)),
           g(bow(W * 0.5, H * 0.2, 20, PINK, 2.5)),
           showcase_cakes(p, H * 0.7))
    front = cake(20, 226, 0.7, sw)
    opt.update(expr="smile", dx=0.06)
    return bg, "", front


def _scene_19(p, sw, opt):
    """bride"""
    W, H = p.W, p.H
    bg = g(rect(0, 0, W, H, fill="#fdf0f4"), arch(p, W / 2, H * 0.1, W * 0.7, "#ffeaf1"), petals(p, 26, 19),
           rect(0, H * 0.8, W, H * 0.2, fill=PINK_L), path("M0,%s L%s,%s" % (n(H * 0.8), n(W), n(H * 0.8)), stroke=OUT, stroke_width=BG_SW))
    opt.update(expr="smile")
    return bg, "", ""


def _scene_20(p, sw, opt):
    """football player"""
    W, H = p.W, p.H
    bg = g(sky(p, "#2e3f63", "#5a6f9e"), beams(p, (0.1, 0.9), col=WHITE, op=0.2), stands(p, 0.14, 0.46, (CORAL, LEMON, WHITE)),
           field(p, 0.46), goal_net(p, W * 0.58, H * 0.36, W * 0.38, H * 0.22))
    opt.update(pose="a", frame=2)
    return bg, "", ""


def _scene_21(p, sw, opt):
    """adventurer"""
    W, H = p.W, p.H
    bg = g(sky(p, "#ffd9a8", SKY_L), circle(W * 0.2, H * 0.14, 30, fill=LEMON, stroke=OUT, stroke_width=BG_SW), mountains(p, 0.66),
           hills(p, 0.74, "#cfe6a8"), ground(p, 0.9, "#e6d3a8", line=False))
    back = g(rect(170, 170, 6, 70, fill="#8e5f40", stroke=OUT, stroke_width=sw),
             path("M176,172 L206,180 L176,190 Z", fill=CORAL, stroke=OUT, stroke_width=sw))
    opt.update(pose="m", frame=2, expr="smile")
    return bg, back, ""


def _scene_22(p, sw, opt):
    """cafe"""
    W, H = p.W, p.H
    bg = g(room(p, wall="#f3e3cc", floor="#c9a07a", floor_y=0.76), window(W * 0.08, H * 0.08, 150, 120,
                                                                        g(rect(0, 0, 150, 120, fill="#b9c7e8"), *[path("M%s,%s l-4,10" % (x, y), stroke=WHITE, stroke_width=2.5)
                                                                                                                    for x, y in ((20, 20), (60, 40), (110, 16), (90, 80), (30, 76), (130, 60))])),
           shelf(W * 0.56, H * 0.26, W * 0.38, [(14, 22, PINK_L), (14, 22, SKY_L), (14, 22, MINT), (14, 22, LEMON)]),
           cups_counter(p, H * 0.66))
    front = umbrella_stand(196, 240, sw)
    opt.update(expr="smile", dx=-0.06)
    return bg, "", front


def _scene_23(p, sw, opt):
    """picture-book author"""
    W, H = p.W, p.H
    bg = g(room(p, wall=LAV, floor="#d9c6a0"), shelf(W * 0.1, H * 0.24, W * 0.8, [(14, 44, PINK), (12, 38, SKY), (16, 46, LEMON), (10, 36, MINT), (14, 42, CORAL), (12, 40, PINK_L), (16, 44, WHITE)]),
           table(p, 0.8, col="#d9b477"))
    front = g(open_book(90, 186, sw, 52), crayons(150, 212, sw))
    opt.update(expr="smile")
    return bg, "", front


def _scene_24(p, sw, opt):
    """astronaut"""
    W, H = p.W, p.H
    bg = g(rect(0, 0, W, H, fill="#1f2446"), stars(p, 70, 24, (0, 0, 1, 1)), planet(W * 0.82, H * 0.78, 70),
           circle(W * 0.18, H * 0.16, 18, fill=LAV, stroke=OUT, stroke_width=BG_SW))
    back = g(path("M60,236 Q70,270 84,300 Q96,270 106,236 Z", fill=CORAL, stroke=OUT, stroke_width=sw),
             path("M72,236 Q80,258 84,272 Q90,258 96,236 Z", fill=LEMON))
    opt.update(pose="a", frame=1, dy=-0.08)
    return bg, back, ""


def _scene_25(p, sw, opt):
    """scientist"""
    W, H = p.W, p.H
    bg = g(rect(0, 0, W, H, fill="#eef6fb"), *[rect(x, 0, 2, H * 0.7, fill=SKY_L) for x in range(20, int(W), 60)],
           shelf(W * 0.06, H * 0.2, W * 0.5, [(18, 26, MINT), (14, 34, SKY), (18, 26, PINK_L)]), flasks_row(p, H * 0.72))
    front = corrugated_house(198, 236, sw)
    opt.update(expr="smile", dx=-0.08)
    return bg, "", front


# picture N -> its place and props: (p, sw, girl options to update) -> (bg, back, front)
SCENES = {1: _scene_1, 2: _scene_2, 3: _scene_3, 4: _scene_4, 5: _scene_5, 6: _scene_6, 7: _scene_7,
          8: _scene_8, 9: _scene_9, 10: _scene_10, 11: _scene_11, 12: _scene_12, 13: _scene_13,
          14: _scene_14, 15: _scene_15, 16: _scene_16, 17: _scene_17, 18: _scene_18, 19: _scene_19,
          20: _scene_20, 21: _scene_21, 22: _scene_22, 23: _scene_23, 24: _scene_24, 25: _scene_25}


def scene(N, p, sw):
    """Returns (background, props behind her, props in front, girl options); props are in
    her sprite frame, sw is the outline width in that frame."""
    opt = dict(pose="s", frame=1, expr=None, dx=0.0, dy=0.0, scale=1.0)
    bg, back, front = SCENES[N](p, sw, opt)
    return bg, back, front, opt


def compose(N, W, H, key, scale, bottom, cx=None, lift=True, top_margin=14):
    """The scene for picture N drawn in a W x H area. scale: size of her sprite frame;
    bottom: y of the bottom of her box. She stands out of her box as far as her growth
    sprites do; where she would then reach past the top of the area, the whole scene around
    her (box, props) is drawn smaller so that her head stays top_margin inside it."""
    up = stand_of(N)
    opt = scene(N, Pic(W, H, key + "_fit"), 3.2 / scale)[3]   # her place only
    by = bottom + (H * opt["dy"] if lift or opt["dy"] < -0.075 else 0)
    s = min(scale, (by - top_margin) / (240.0 + up))
    sw = 3.2 / s
    p = Pic(W, H, key)
    bg, back, front, opt = scene(N, p, sw)
    lk = look(N)
    cx = (W / 2.0 if cx is None else cx) + W * opt["dx"]
    body = girl(lk, opt["pose"], opt["frame"], sw=sw, expr=opt["expr"], stand=up)
    her = g(back, body, front, transform="translate(%s %s) scale(%s) translate(-90 -240)" % (n(cx), n(by), n(s)))
    # soft shadow under the box
    shadow = ellipse(cx, by - 2, 70 * s, 9 * s, fill=OUT, opacity=0.12)
    return g(bg, shadow, her), p.defs


# ---------------------------------------------------------------- ending scenes

def sign_board(x, y, w, h, label, size, fill=CREAM, col=TEXT):
    return g(rect(x - w / 2.0, y - h / 2.0, w, h, fill=fill, rx=10, stroke=OUT, stroke_width=BG_SW),
             rect(x - w / 2.0 + 6, y - h / 2.0 + 6, w - 12, h - 12, fill="none", rx=6, stroke=WHITE, stroke_width=2,
                  stroke_dasharray="2 6"),
             text(x, y + size * 0.36, label, size, fill=col, weight=800))


def speaker_stack(x, y, s):
    parts = []
    for i in range(2):
        yy = y + i * 64 * s
        parts.append(rect(x - 32 * s, yy, 64 * s, 62 * s, fill="#2e2848", rx=6 * s, stroke=OUT, stroke_width=BG_SW))
        parts.append(circle(x, yy + 34 * s, 20 * s, fill="#4a4270", stroke=OUT, stroke_width=2))
        parts.append(circle(x, yy + 34 * s, 8 * s, fill="#6a5f9a", stroke=OUT, stroke_width=1.5))
        parts.append(circle(x, yy + 10 * s, 5 * s, fill="#4a4270", stroke=OUT, stroke_width=1.5))
    return g(*parts)


def bulbs(x0, x1, y, k, cols):
    return g(*[circle(x0 + (x1 - x0) * i / float(k - 1), y, 6, fill=cols[i % len(cols)], stroke=OUT, stroke_width=1.5)
               for i in range(k)])


def cake_box(x, y, w, h, ribbon=PINK):
    """A cake box the colour of cardboard, with a ribbon (her shop's boxes)."""
    return g(rect(x - w / 2.0, y - h, w, h, fill=BOX, rx=3, stroke=OUT, stroke_width=BG_SW),
             rect(x - w / 2.0 - 3, y - h - 8, w + 6, 10, fill=BOX_SH, rx=3, stroke=OUT, stroke_width=BG_SW),
             path("M%s,%s L%s,%s" % (n(x), n(y - h - 8), n(x), n(y)), stroke=ribbon, stroke_width=5),
             bow(x, y - h - 8, 9, ribbon, 2))


def flower_stand(x, y, s, cols):
    parts = [path("M%s,%s L%s,%s M%s,%s L%s,%s" % (n(x - 14 * s), n(y), n(x), n(y - 70 * s), n(x + 14 * s), n(y), n(x), n(y - 70 * s)),
                  stroke="#b98a5e", stroke_width=4)]
    for i, (dx, dy) in enumerate(((-16, -84), (0, -96), (16, -84), (-8, -74), (10, -72), (0, -84))):
        parts.append(circle(x + dx * s, y + dy * s, 10 * s, fill=cols[i % len(cols)], stroke=OUT, stroke_width=1.8))
    parts.append(circle(x, y - 84 * s, 4 * s, fill=LEMON, stroke=OUT, stroke_width=1.2))
    return g(*parts)


def scoreboard(x, y, w, h):
    return g(rect(x, y, w, h, fill="#2e3f63", rx=8, stroke=OUT, stroke_width=BG_SW),
             rect(x + 8, y + 8, w - 16, h - 16, fill="#1f2b4a", rx=5, stroke=OUT, stroke_width=1.5),
             text(x + w / 2.0, y + h * 0.66, "2 - 1", h * 0.5, fill=LEMON, weight=800),
             circle(x + 18, y + h / 2.0, 5, fill=CORAL), circle(x + w - 18, y + h / 2.0, 5, fill=SKY))


def confetti(p, count, seed, area=(0, 0, 1, 0.6)):
    r = random.Random(seed)
    parts = []
    for i in range(count):
        x = p.W * r.uniform(area[0], area[2])
        y = p.H * r.uniform(area[1], area[3])
        parts.append(rect(x, y, 8, 4, fill=(CORAL, LEMON, WHITE, SKY)[i % 4], stroke=OUT, stroke_width=1,
                          transform="rotate(%d %s %s)" % (r.randint(0, 180), n(x), n(y))))
    return g(*parts)


def flag_pole(x, y0, y1, col=CORAL):
    return g(rect(x - 3, y0, 6, y1 - y0, fill="#8e5f40", stroke=OUT, stroke_width=2),
             path("M%s,%s L%s,%s L%s,%s Z" % (n(x + 3), n(y0 + 2), n(x + 48), n(y0 + 16), n(x + 3), n(y0 + 30)),
                  fill=col, stroke=OUT, stroke_width=BG_SW, stroke_linejoin="round"),
             star(x + 20, y0 + 16, 6, fill=LEMON, sw=1.5))


def postcard(x, y, rot):
    return g(rect(-34, -24, 68, 48, fill=WHITE, rx=3, stroke=OUT, stroke_width=2),
             rect(14, -18, 14, 16, fill=PINK_L, stroke=OUT, stroke_width=1.5),
             path("M-26,-8 L6,-8 M-26,2 L4,2 M-26,12 L0,12", stroke=SKY, stroke_width=2),
             heart(21, -10, 4, fill=PINK, sw=1),
             transform="translate(%s %s) rotate(%s)" % (n(x), n(y), n(rot)))


def hanging_lamp(x, y, l):
    return g(path("M%s,0 L%s,%s" % (n(x), n(x), n(y + l)), stroke=OUT, stroke_width=2),
             path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (x - 8, y + l, x + 8, y + l, x + 22, y + l + 22, x - 22, y + l + 22)),
                  fill=LEMON, stroke=OUT, stroke_width=2, stroke_linejoin="round"),
             ellipse(x, y + l + 30, 30, 8, fill=LEMON, opacity=0.35))


def chalkboard(x, y, w, h, lines):
    parts = [rect(x, y, w, h, fill="#3e5a4e", rx=6, stroke="#b98a5e", stroke_width=8),
             rect(x, y, w, h, fill="none", rx=6, stroke=OUT, stroke_width=BG_SW)]
    for i, (label, size) in enumerate(lines):
        parts.append(text(x + w / 2.0, y + 30 + i * (size + 12), label, size, fill=WHITE, weight=700))
    return g(*parts)


def easel_book(x, y, s):
    """Her debut picture book on an easel: a girl peeking out of a box, rain, light."""
    w, h = 110 * s, 140 * s
    cover = g(rect(-w / 2, -h, w, h, fill=LAV, rx=6, stroke=OUT, stroke_width=BG_SW),
              rect(-w / 2 + 8, -h + 8, w - 16, h * 0.62, fill=SKY_L, rx=4, stroke=OUT, stroke_width=1.5),
              *[path("M%s,%s l-3,7" % (n(dx * w), n(-h + 18 + dy * h)), stroke=SKY, stroke_width=2)
                for dx, dy in ((-0.3, 0.02), (0.05, 0.12), (0.3, 0.04), (-0.1, 0.2))],
              rect(-w * 0.22, -h * 0.5, w * 0.44, h * 0.16, fill=BOX, stroke=OUT, stroke_width=1.5),
              circle(0, -h * 0.52, w * 0.1, fill=SKIN, stroke=OUT, stroke_width=1.5),
              path("M%s,%s Q0,%s %s,%s" % (n(-w * 0.11), n(-h * 0.54), n(-h * 0.66), n(w * 0.11), n(-h * 0.54)),
                   fill=HAIR, stroke=OUT, stroke_width=1.5),
              rect(-w / 2 + 10, -h * 0.3, w - 20, h * 0.1, fill=WHITE, rx=3),
              text(0, -h * 0.215, "はこのなかのポムリン", 9.5 * s, fill=TEXT, weight=800),
              transform="translate(%s %s)" % (n(x), n(y)))
    legs = path("M%s,%s L%s,%s M%s,%s L%s,%s M%s,%s L%s,%s" % tuple(n(v) for v in (
        x - w * 0.4, y + 60 * s, x, y - h - 10, x + w * 0.4, y + 60 * s, x, y - h - 10, x, y, x, y + 70 * s)),
        stroke="#b98a5e", stroke_width=6, stroke_linecap="round")
    return g(legs, cover, rect(x - w / 2 - 6, y - 4, w + 12, 10, fill="#b98a5e", rx=3, stroke=OUT, stroke_width=2))


def earth(x, y, r):
    rnd = random.Random(8)
    lights = [circle(x + r * rnd.uniform(-0.6, 0.3), y + r * rnd.uniform(0.1, 0.6), 2.4, fill=LEMON)
              for _ in range(9)]
    return g(circle(x, y, r * 1.08, fill=SKY_L, opacity=0.25),
             planet(x, y, r),
             path("M%s,%s A%s,%s 0 0 1 %s,%s" % (n(x - r), n(y), n(r), n(r), n(x + r), n(y)), fill="none"),
             # the night side with the town lights (where キミ lives)
             path("M%s,%s A%s,%s 0 0 0 %s,%s A%s,%s 0 0 1 %s,%s Z" % tuple(n(v) for v in (
                 x - r * 0.2, y - r * 0.98, r, r, x - r * 0.2, y + r * 0.98, r * 0.5, r, x - r * 0.2, y - r * 0.98)),
                 fill="#1f2446", opacity=0.35),
             *lights)


def box_rocket(x, y, s):
    """Her box become the spaceship ボックス号, flying."""
    return g(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(n(v) for v in (
        x - 24 * s, y + 30 * s, x, y + 90 * s, x + 4 * s, y + 70 * s, x + 10 * s, y + 96 * s, x + 24 * s, y + 30 * s)),
        fill=LEMON, stroke=OUT, stroke_width=BG_SW),
        rect(x - 34 * s, y - 30 * s, 68 * s, 62 * s, fill=BOX, rx=4, stroke=OUT, stroke_width=BG_SW),
        rect(x - 6 * s, y - 30 * s, 12 * s, 14 * s, fill=TAPE, stroke=OUT, stroke_width=1.5),
        circle(x, y + 4 * s, 14 * s, fill=SKY_L, stroke=OUT, stroke_width=BG_SW),
        path("M%s,%s L%s,%s L%s,%s Z" % (n(x - 34 * s), n(y + 6 * s), n(x - 54 * s), n(y + 34 * s), n(x - 34 * s), n(y + 30 * s)),
             fill=CORAL, stroke=OUT, stroke_width=BG_SW),
        path("M%s,%s L%s,%s L%s,%s Z" % (n(x + 34 * s), n(y + 6 * s), n(x + 54 * s), n(y + 34 * s), n(x + 34 * s), n(y + 30 * s)),
             fill=CORAL, stroke=OUT, stroke_width=BG_SW),
        transform="rotate(-24 %s %s)" % (n(x), n(y)))


def blueprint(x, y, w, h):
    return g(rect(x, y, w, h, fill="#5b8fd0", rx=4, stroke=OUT, stroke_width=BG_SW),
             *[path("M%s,%s L%s,%s" % (n(x + w * i / 6.0), n(y), n(x + w * i / 6.0), n(y + h)), stroke=WHITE, stroke_width=1, opacity=0.35)
               for i in range(1, 6)],
             path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(n(v) for v in (
                 x + w * 0.25, y + h * 0.82, x + w * 0.25, y + h * 0.45, x + w * 0.5, y + h * 0.2, x + w * 0.75, y + h * 0.45,
                 x + w * 0.75, y + h * 0.82)), stroke=WHITE, stroke_width=2.5),
             path("M%s,%s q%s,-%s %s,0 q%s,-%s %s,0 q%s,-%s %s,0 q%s,-%s %s,0" % tuple(n(v) for v in (
                 x + w * 0.25, y + h * 0.6, w * 0.0625, h * 0.08, w * 0.125, w * 0.0625, h * 0.08, w * 0.125,
                 w * 0.0625, h * 0.08, w * 0.125, w * 0.0625, h * 0.08, w * 0.125)), stroke=WHITE, stroke_width=2),
             )


def end_extras(e, p):
    """Things of ending e's place in the parts of the picture her portrait leaves free:
    above her head and at both sides (the game's dialogue box covers the lower third)."""
    W, H = p.W, p.H
    if e == 1:   # idol: stage speakers, a bulb-lit sign, the crowd's light sticks
        return g(sign_board(W / 2, H * 0.07, W * 0.56, H * 0.075, "POMRIN LIVE", H * 0.04, fill="#5a4a8e", col=LEMON),
                 bulbs(W * 0.22, W * 0.78, H * 0.03, 9, (LEMON, PINK, SKY)),
                 speaker_stack(W * 0.09, H * 0.44, H / 960.0 * 1.1), speaker_stack(W * 0.91, H * 0.44, H / 960.0 * 1.1),
                 lightsticks(p, 0.6, (PINK, LEMON, SKY)))
    if e == 2:   # pastry chef: the shop's name, cake boxes the colour of cardboard, a showcase
        k = H / 960.0
        return g(sign_board(W / 2, H * 0.045, W * 0.62, H * 0.065, "ポムリン洋菓子店", H * 0.036, fill=CREAM, col=PINK),
                 cake_box(W * 0.1, H * 0.64, 70 * k, 56 * k), cake_box(W * 0.1, H * 0.56, 56 * k, 44 * k, ribbon=SKY),
                 cake_box(W * 0.9, H * 0.64, 64 * k, 52 * k, ribbon=LEMON),
                 cake(W * 0.9, H * 0.53, 0.9 * k, 2))
    if e == 3:   # bride: flower stands and a bell
        k = H / 960.0
        return g(flower_stand(W * 0.08, H * 0.64, 1.2 * k, (PINK_L, WHITE, PINK)),
                 flower_stand(W * 0.92, H * 0.64, 1.2 * k, (WHITE, PINK_L, LEMON)),
                 g(path("M-16,10 Q-16,-18 0,-20 Q16,-18 16,10 Z", fill=LEMON, stroke=OUT, stroke_width=BG_SW),
                   circle(0, 12, 4, fill=LEMON, stroke=OUT, stroke_width=1.5), bow(0, -22, 10, PINK, 2),
                   transform="translate(%s %s) scale(%s)" % (n(W * 0.86), n(H * 0.12), n(k * 1.3))))
    if e == 4:   # football: the scoreboard, confetti
        return g(scoreboard(W * 0.04, H * 0.03, W * 0.3, H * 0.08), confetti(p, 30, 4, (0, 0, 1, 0.5)))
    if e == 5:   # adventurer: her flag on the summit side, a signpost home, a postcard for キミ
        return g(flag_pole(W * 0.86, H * 0.3, H * 0.64), g(signpost(W * 0.1, H * 0.64, 2.5)),
                 postcard(W * 0.12, H * 0.14, -10))
    if e == 6:   # cafe: lamps, the menu board, the reserved table by the window
        k = H / 960.0
        return g(hanging_lamp(W * 0.7, 0, H * 0.05), hanging_lamp(W * 0.9, 0, H * 0.09),
                 chalkboard(W * 0.8, H * 0.3, W * 0.18, H * 0.2, [("MENU", 18 * k), ("コーヒー 300", 13 * k), ("ケーキ 350", 13 * k)]),
                 rect(W * 0.0, H * 0.56, W * 0.2, 10 * k, fill="#b98a5e", stroke=OUT, stroke_width=2),
                 sign_board(W * 0.1, H * 0.53, W * 0.14, H * 0.04, "予約席", H * 0.02, fill=WHITE, col=CORAL),
                 umbrella_stand(W * 0.9, H * 0.66, 2.5))
    if e == 7:   # author: her book on an easel, a rainy window, crayons
        k = H / 960.0
        rain = g(rect(0, 0, W * 0.16, H * 0.16, fill="#b9c7e8"),
                 *[path("M%s,%s l-3,8" % (n(W * 0.16 * fx), n(H * 0.16 * fy)), stroke=WHITE, stroke_width=2)
                   for fx, fy in ((0.2, 0.2), (0.6, 0.3), (0.4, 0.6), (0.8, 0.7), (0.3, 0.85))])
        return g(window(W * 0.02, H * 0.32, W * 0.16, H * 0.16, rain), easel_book(W * 0.89, H * 0.5, 0.9 * k),
                 crayons(W * 0.06, H * 0.62, 2))
    if e == 8:   # astronaut: the town's planet with its lights, her box become the ship
        return g(earth(W * 0.08, H * 0.5, W * 0.2), box_rocket(W * 0.86, H * 0.12, H / 960.0 * 1.1))
    # scientist: a blueprint of the strong light house, the cardboard model on a stand
    k = H / 960.0
    return g(blueprint(W * 0.8, H * 0.24, W * 0.18, H * 0.16),
             rect(W * 0.0, H * 0.6, W * 0.2, 12 * k, fill="#cfd6e4", stroke=OUT, stroke_width=2),
             g(corrugated_house(0, 0, 2), transform="translate(%s %s) scale(%s)" % (n(W * 0.1), n(H * 0.6), n(1.3 * k))))


def end_backdrop(e, W, H, key):
    """The place of ending e without her (the game shows her portrait over it)."""
    p = Pic(W, H, key)
    bg, back, front, opt = scene(16 + e, p, 1.0)
    return g(bg, end_extras(e, p)), p.defs


def end_scene(e):
    W, H = 640, 960
    body, defs = end_backdrop(e, W, H, "e%d" % e)
    return svg_doc(W, H, body, defs="".join(defs))


def scenes(root=None):
    root = root or svg_root()
    for e in range(1, 10):
        write(root, "scene/end%d" % e, end_scene(e))
