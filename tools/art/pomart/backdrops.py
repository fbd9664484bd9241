"""Full-stage backdrops (640 x 960) for the growth screen, the story scenes, the title,
the ending and the menus. Built from a few shared scenery parts so that every place
looks like it belongs to the same little world. The bottom 280 units of story
backdrops are kept calm, since the dialogue box sits there."""
import math
import random

from .palette import (BOX, BOX_SH, CORAL, CORAL_L, CREAM, LAV, LEMON, MINT, NAVY, OUT, PINK,
    PINK_L, SKY, SKY_L, WHITE)
from .ui_svg import (Doc, cardboard_box, circle, cloud, darken, ellipse, f, group, heart, heart_d,
    lighten, line, mix, moon, path, poly, rect, ribbon_bow, sparkle, star, star_pts)

W, H = 640, 960


# --- scenery parts ----------------------------------------------------------------
def sky(d, top, bottom, y0=0, y1=H):
    return rect(0, y0, W, y1 - y0, 0, fill=d.grad([(0, top), (1, bottom)]), stroke=None)


def wall(d, colour, y1, pattern=None, seed=1):
    parts = [rect(0, 0, W, y1, 0, fill=colour, stroke=None)]
    if pattern == "dots":
        for y in range(30, int(y1), 60):
            for x in range(30 + (y // 60 % 2) * 30, W, 60):
                parts.append(circle(x, y, 5, fill=WHITE, stroke=None, extra='opacity="0.55"'))
    elif pattern == "stripes":
        for x in range(0, W, 48):
            parts.append(rect(x, 0, 22, y1, 0, fill=WHITE, stroke=None, extra='opacity="0.3"'))
    elif pattern == "hearts":
        for y in range(40, int(y1), 80):
            for x in range(40 + (y // 80 % 2) * 40, W, 80):
                parts.append(path(heart_d(x, y, 14), fill=WHITE, stroke=None, extra='opacity="0.5"'))
    elif pattern == "stars":
        for y in range(40, int(y1), 80):
            for x in range(40 + (y // 80 % 2) * 40, W, 80):
                parts.append(poly(star_pts(x, y, 8), fill=WHITE, stroke=None, extra='opacity="0.45"'))
    return "".join(parts)


def skirting(y, colour=CREAM):
    return rect(-4, y - 16, W + 8, 18, 0, fill=colour, sw=3)


def wood_floor(d, y, colour="#f0d3ae", lines=True):
    parts = [rect(0, y, W, H - y, 0, fill=colour, stroke=None)]
    if lines:
        step = 52
        for i, yy in enumerate(range(int(y) + 40, H, step)):
            parts.append(line(0, yy, W, yy, stroke=darken(colour, 0.12), sw=2))
            for x in range((i % 2) * 90 + 60, W, 180):
                parts.append(line(x, yy - step + 2 if yy - step > y else y, x, yy, stroke=darken(colour, 0.12), sw=2))
    return "".join(parts)


def grass(d, y, colour="#cdeeb9", far="#b7e3a6"):
    return (path(f"M0,{y} Q160,{y - 30} 320,{y - 6} T640,{y - 14} V{H} H0Z", fill=far, stroke=None)
            + rect(0, y + 20, W, H - y - 20, 0, fill=colour, stroke=None))


def hills(y, colour="#c5ebc0", colour2="#aee0b2"):
    return (path(f"M0,{y} Q120,{y - 90} 260,{y - 30} T520,{y - 60} T700,{y - 10} V{y + 200} H0Z", fill=colour2, stroke=OUT, sw=3)
            + path(f"M-20,{y + 30} Q180,{y - 40} 360,{y + 20} T680,{y} V{y + 300} H-20Z", fill=colour, stroke=OUT, sw=3))


def window(d, x, y, w, h, sky_top=SKY_L, sky_bottom=WHITE, curtains=PINK_L, night=False):
    parts = [rect(x - 10, y - 10, w + 20, h + 20, 10, fill=CREAM)]
    parts.append(rect(x, y, w, h, 4, fill=d.grad([(0, sky_top), (1, sky_bottom)])))
    if night:
        parts.append(moon(x + w * 0.7, y + h * 0.3, min(w, h) * 0.22))
        for k in range(5):
            parts.append(sparkle(x + w * (0.15 + 0.17 * k), y + h * (0.2 + 0.13 * (k % 3)), 5, fill=WHITE))
    else:
        parts.append(cloud(x + w * 0.3, y + h * 0.45, w * 0.35))
        parts.append(cloud(x + w * 0.75, y + h * 0.25, w * 0.25))
    parts.append(line(x + w / 2, y, x + w / 2, y + h, stroke=CREAM, sw=8))
    parts.append(line(x, y + h / 2, x + w, y + h / 2, stroke=CREAM, sw=8))
    parts.append(rect(x, y, w, h, 4, fill=None))
    if curtains:
        cw = w * 0.28
        parts.append(path(f"M{x - 22},{y - 20} H{x + cw} Q{x + cw * 0.5},{y + h * 0.5} {x + cw * 0.3},{y + h + 16} H{x - 22}Z", fill=curtains))
        parts.append(path(f"M{x + w + 22},{y - 20} H{x + w - cw} Q{x + w - cw * 0.5},{y + h * 0.5} {x + w - cw * 0.3},{y + h + 16} H{x + w + 22}Z", fill=curtains))
        parts.append(rect(x - 34, y - 30, w + 68, 14, 7, fill=BOX_SH))
    parts.append(rect(x - 20, y + h + 8, w + 40, 14, 5, fill=CREAM))
    return "".join(parts)


def plant(cx, bottom, s=1.0, pot=CORAL_L):
    return (ellipse(cx - 18 * s, bottom - 70 * s, 16 * s, 30 * s, fill="#9fd8a8", extra=f'transform="rotate(-25 {f(cx - 18 * s)} {f(bottom - 70 * s)})"')
            + ellipse(cx + 18 * s, bottom - 72 * s, 16 * s, 30 * s, fill="#9fd8a8", extra=f'transform="rotate(25 {f(cx + 18 * s)} {f(bottom - 72 * s)})"')
            + ellipse(cx, bottom - 86 * s, 15 * s, 34 * s, fill="#b5e6b8")
            + poly([(cx - 26 * s, bottom - 46 * s), (cx + 26 * s, bottom - 46 * s), (cx + 19 * s, bottom), (cx - 19 * s, bottom)], fill=pot))


def shelf(x, y, w, items, colour=BOX_SH):
    """A wall shelf with little things on it; items = list of colours (books/jars)."""
    parts = []
    bx = x + 10
    for i, c in enumerate(items):
        bw = 18 + (i * 7) % 12
        bh = 40 + (i * 13) % 22
        parts.append(rect(bx, y - bh, bw, bh, 3, fill=c, sw=2.5))
        parts.append(line(bx + 4, y - bh + 8, bx + bw - 4, y - bh + 8, stroke=WHITE, sw=2, extra='opacity="0.7"'))
        bx += bw + 3
    parts.append(rect(x, y, w, 12, 4, fill=colour))
    return "".join(parts)


def tree(cx, bottom, s=1.0, leaf="#b9e6b0", blossom=None):
    parts = [rect(cx - 10 * s, bottom - 90 * s, 20 * s, 90 * s, 6, fill=BOX_SH)]
    parts.append(circle(cx - 34 * s, bottom - 110 * s, 40 * s, fill=leaf))
    parts.append(circle(cx + 34 * s, bottom - 110 * s, 40 * s, fill=leaf))
    parts.append(circle(cx, bottom - 145 * s, 50 * s, fill=leaf))
    if blossom:
        for dx, dy in ((-30, -120), (20, -160), (35, -100), (-5, -135), (-40, -150)):
            parts.append(circle(cx + dx * s, bottom + dy * s, 6 * s, fill=blossom, sw=2))
    return "".join(parts)


def flower(cx, cy, s=1.0, petal=PINK, centre=LEMON):
    parts = [line(cx, cy, cx, cy + 34 * s, stroke="#7cc28a", sw=3)]
    for k in range(5):
        a = math.radians(k * 72 - 90)
        parts.append(circle(cx + 9 * s * math.cos(a), cy + 9 * s * math.sin(a), 7 * s, fill=petal, sw=2))
    parts.append(circle(cx, cy, 6 * s, fill=centre, sw=2))
    return "".join(parts)


def bunting(y, colours, sag=26, x0=-10, x1=650):
    parts = [path(f"M{x0},{y} Q{(x0 + x1) / 2},{y + sag * 2} {x1},{y}", stroke=OUT, sw=2)]
    n = 11
    for i in range(1, n):
        t = i / n
        x = x0 + (x1 - x0) * t
        yy = (1 - t) ** 2 * y + 2 * (1 - t) * t * (y + sag * 2) + t ** 2 * y
        parts.append(poly([(x - 16, yy), (x + 16, yy), (x, yy + 30)], fill=colours[i % len(colours)], sw=2))
    return "".join(parts)


def stars_field(seed, n, y0, y1, colour=WHITE):
    rnd = random.Random(seed)
    parts = []
    for _ in range(n):
        x, y = rnd.uniform(10, 630), rnd.uniform(y0, y1)
        r = rnd.uniform(3, 9)
        if r > 6.5:
            parts.append(sparkle(x, y, r, fill=colour))
        else:
            parts.append(circle(x, y, r * 0.4, fill=colour, stroke=None, extra='opacity="0.8"'))
    return "".join(parts)


def calm_bottom(d, colour, y=680, opacity=0.55):
    """A soft wash over the bottom of a story backdrop, where the dialogue box sits."""
    return rect(0, y, W, H - y, 0, fill=d.grad([(0, colour, 0), (0.25, colour, opacity), (1, colour, opacity + 0.2)]), stroke=None)


def box_small(cx, bottom, s=1.0):
    return cardboard_box(cx, bottom, 90 * s, 60 * s)


# --- the growth room ---------------------------------------------------------------------
def growth_day():
    d = Doc(W, H)
    d.add(wall(d, "#fdeede", 536, pattern="dots"))
    d.add(rect(0, 0, W, 536, 0, fill=d.grad([(0, WHITE, 0.5), (1, WHITE, 0)]), stroke=None))
    d.add(window(d, 200, 150, 240, 200))
    d.add(shelf(34, 300, 120, [PINK_L, SKY_L, LEMON, MINT]))
    d.add(rect(500, 200, 90, 110, 8, fill=WHITE))
    d.add(rect(510, 210, 70, 90, 4, fill=MINT, sw=2))
    d.add(heart(545, 255, 30, fill=PINK_L))
    d.add(bunting(80, [PINK_L, LEMON, SKY_L, MINT, CORAL_L], sag=18))
    d.add(wood_floor(d, 520))
    d.add(skirting(536))
    d.add(ellipse(320, 760, 270, 110, fill=PINK_L, sw=3))
    d.add(ellipse(320, 760, 230, 84, fill=None, stroke=WHITE, sw=6, extra='stroke-dasharray="14 12"'))
    d.add(plant(70, 620, 1.0))
    d.add(plant(580, 640, 0.85, pot=SKY_L))
    d.add(rect(0, 860, W, 100, 0, fill=darken("#f0d3ae", 0.06), stroke=None))
    return d


# --- more scenery parts -----------------------------------------------------------------
def lantern(cx, cy, s=1.0, colour=CORAL_L):
    return (line(cx, cy - 26 * s, cx, cy - 40 * s, stroke=OUT, sw=2)
            + ellipse(cx, cy, 18 * s, 24 * s, fill=colour)
            + rect(cx - 10 * s, cy - 28 * s, 20 * s, 6 * s, 2, fill=OUT, stroke=None)
            + rect(cx - 10 * s, cy + 22 * s, 20 * s, 6 * s, 2, fill=OUT, stroke=None)
            + ellipse(cx, cy, 8 * s, 16 * s, fill=LEMON, stroke=None, extra='opacity="0.7"'))


def goal(cx, bottom, w=260, h=120):
    x, y = cx - w / 2, bottom - h
    parts = [rect(x, y, w, h, 0, fill=WHITE, stroke=None, extra='opacity="0.35"')]
    for k in range(1, 10):
        parts.append(line(x + w * k / 10, y, x + w * k / 10, bottom, stroke=WHITE, sw=2))
    for k in range(1, 5):
        parts.append(line(x, y + h * k / 5, x + w, y + h * k / 5, stroke=WHITE, sw=2))
    parts.append(path(f"M{x},{bottom} V{y} H{x + w} V{bottom}", stroke=OUT, sw=10))
    parts.append(path(f"M{x},{bottom} V{y} H{x + w} V{bottom}", stroke=WHITE, sw=5))
    return "".join(parts)


def ball(cx, cy, r=18):
    return (circle(cx, cy, r, fill=WHITE)
            + poly(star_pts(cx, cy, r * 0.45, 5, 0.8), fill=OUT, stroke=None))


def table(cx, top, w=360, cloth=PINK_L):
    return (rect(cx - w / 2 + 20, top, 16, 130, 4, fill=BOX_SH)
            + rect(cx + w / 2 - 36, top, 16, 130, 4, fill=BOX_SH)
            + path(f"M{cx - w / 2},{top} H{cx + w / 2} V{top + 44} Q{cx + w / 4},{top + 60} {cx},{top + 44} Q{cx - w / 4},{top + 60} {cx - w / 2},{top + 44}Z", fill=cloth))


def cake(cx, bottom, s=1.0):
    return (rect(cx - 60 * s, bottom - 60 * s, 120 * s, 60 * s, 10, fill=CREAM)
            + path(f"M{cx - 60 * s},{bottom - 44 * s} q15,14 30,0 t30,0 t30,0 t30,0", stroke=PINK, sw=5)
            + rect(cx - 40 * s, bottom - 100 * s, 80 * s, 42 * s, 8, fill=PINK_L)
            + "".join(circle(cx + dx * s, bottom - 104 * s, 8 * s, fill="#ff6f8a", sw=2) for dx in (-24, 0, 24))
            + "".join(rect(cx + dx * s - 3, bottom - 136 * s, 6, 26 * s, 2, fill=SKY_L, sw=2)
                      + ellipse(cx + dx * s, bottom - 142 * s, 4, 7, fill=LEMON, stroke=CORAL, sw=1.5) for dx in (-16, 16)))


def telescope(cx, bottom):
    return (line(cx, bottom - 90, cx - 40, bottom, sw=6) + line(cx, bottom - 90, cx + 40, bottom, sw=6)
            + line(cx, bottom - 90, cx, bottom, sw=6)
            + group([rect(-70, -16, 140, 32, 10, fill=NAVY), rect(60, -22, 24, 44, 6, fill=SKY),
                     rect(-80, -10, 16, 20, 4, fill=SKY_L)], transform=f"translate({cx} {bottom - 100}) rotate(-28)"))


def rooftop(y, colour="#c98a7a"):
    parts = [path(f"M-10,{y + 60} L320,{y} L650,{y + 60} V{H + 10} H-10Z", fill=colour)]
    for k in range(1, 9):
        yy = y + 30 + k * 40
        parts.append(line(0, yy, W, yy, stroke=darken(colour, 0.15), sw=3))
    return "".join(parts)


def mountains(y, c1=LAV, c2="#c9e7d0"):
    return (poly([(-40, y), (140, y - 260), (330, y)], fill=c1)
            + poly([(180, y), (420, y - 340), (680, y)], fill=mix(c1, WHITE, 0.3))
            + poly([(370, y - 280), (420, y - 340), (470, y - 280), (445, y - 265), (420, y - 285), (395, y - 265)], fill=WHITE)
            + path(f"M-10,{y - 30} Q200,{y - 100} 420,{y - 40} T660,{y - 60} V{H + 10} H-10Z", fill=c2))


def stall(x, y, w, h, roof):
    parts = [rect(x, y + 40, w, h - 40, 4, fill=mix(BOX, CREAM, 0.4))]
    n = 5
    for k in range(n):
        parts.append(path(f"M{x - 10 + k * (w + 20) / n},{y} h{(w + 20) / n} v40 q-{(w + 20) / n / 2},20 -{(w + 20) / n},0Z",
                          fill=roof if k % 2 == 0 else WHITE))
    return "".join(parts)


def house(x, bottom, w, h, wall_c, roof_c, lit=False):
    parts = [rect(x, bottom - h, w, h, 4, fill=wall_c)]
    parts.append(poly([(x - 14, bottom - h), (x + w / 2, bottom - h - w * 0.45), (x + w + 14, bottom - h)], fill=roof_c))
    wy = bottom - h * 0.7
    parts.append(rect(x + w * 0.2, wy, w * 0.24, h * 0.26, 3, fill=LEMON if lit else SKY_L, sw=2.5))
    parts.append(rect(x + w * 0.56, wy, w * 0.24, h * 0.26, 3, fill=LEMON if lit else SKY_L, sw=2.5))
    return "".join(parts)


def book_row(x, y, w, colours, seed=0):
    rnd = random.Random(seed)
    parts = []
    bx = x
    while bx < x + w - 24:
        bw = rnd.uniform(14, 26)
        bh = rnd.uniform(50, 72)
        parts.append(rect(bx, y - bh, bw, bh, 2, fill=rnd.choice(colours), sw=2))
        bx += bw + 2
    parts.append(rect(x - 8, y, w + 16, 12, 2, fill=BOX_SH, sw=2.5))
    return "".join(parts)


def fish(cx, cy, s, colour):
    return (poly([(cx - s * 0.7, cy), (cx - s * 1.1, cy - s * 0.35), (cx - s * 1.1, cy + s * 0.35)], fill=colour, sw=2)
            + ellipse(cx, cy, s * 0.75, s * 0.45, fill=colour, sw=2) + circle(cx + s * 0.4, cy - s * 0.05, s * 0.08, fill=OUT, stroke=None))


def rain_lines(seed, n, y0, y1):
    rnd = random.Random(seed)
    return "".join(line(x, y, x - 6, y + 22, stroke=WHITE, sw=2, extra='opacity="0.55"')
                   for x, y in ((rnd.uniform(0, 640), rnd.uniform(y0, y1)) for _ in range(n)))


def mannequin(cx, bottom):
    return (line(cx, bottom, cx, bottom - 120, sw=5) + rect(cx - 40, bottom - 8, 80, 8, 4, fill=BOX_SH, sw=2.5)
            + path(f"M{cx - 36},{bottom - 270} Q{cx},{bottom - 290} {cx + 36},{bottom - 270} L{cx + 26},{bottom - 200} "
                   f"L{cx + 70},{bottom - 110} Q{cx},{bottom - 96} {cx - 70},{bottom - 110} L{cx - 26},{bottom - 200}Z", fill=PINK_L)
            + path(f"M{cx - 26},{bottom - 200} Q{cx},{bottom - 190} {cx + 26},{bottom - 200}", stroke=PINK, sw=5)
            + rect(cx - 8, bottom - 300, 16, 30, 4, fill=CREAM, sw=2.5) + ribbon_bow(cx, bottom - 198, 30))


def clock_face(cx, cy, r):
    return (circle(cx, cy, r, fill=WHITE, sw=3) + circle(cx, cy, r - 8, fill=None, stroke=SKY_L, sw=4)
            + line(cx, cy, cx, cy - r * 0.6, sw=4) + line(cx, cy, cx + r * 0.45, cy + r * 0.1, sw=4)
            + circle(cx, cy, 4, fill=OUT, stroke=None))


def sunburst_glow(d, cx, cy, r, colour):
    return circle(cx, cy, r, fill=d.grad([(0, colour, 0.9), (1, colour, 0)], 0.5, 0.5, 0.5, radial=True), stroke=None)


# --- story backdrops --------------------------------------------------------------------
def room_base(d, wall_c, pattern, floor_c="#f0d3ae", floor_y=600, seed=1):
    d.add(wall(d, wall_c, floor_y + 16, pattern=pattern, seed=seed))
    d.add(wood_floor(d, floor_y, floor_c))
    d.add(skirting(floor_y + 16))


def bg_def():
    d = Doc(W, H)
    room_base(d, "#fdeede", "dots")
    d.add(window(d, 80, 160, 220, 220))
    d.add(shelf(380, 250, 200, [PINK_L, SKY_L, LEMON, MINT, LAV, CORAL_L]))
    d.add(shelf(380, 400, 200, [MINT, LEMON, PINK_L, SKY_L]))
    d.add(plant(560, 640, 0.9))
    d.add(ellipse(320, 770, 280, 90, fill=MINT))
    d.add(calm_bottom(d, CREAM))
    return d


def bg_cu1():
    d = Doc(W, H)
    room_base(d, "#ffe3ee", "hearts", floor_c="#f6dcc6")
    # a mirror with a ribbon on top, ribbons hanging on a rail
    d.add(ellipse(320, 360, 130, 180, fill=CREAM, sw=3))
    d.add(ellipse(320, 360, 108, 158, fill=d.grad([(0, SKY_L), (1, WHITE)]), sw=3))
    d.add(path("M250,280 L300,230 M270,320 L340,250", stroke=WHITE, sw=10, extra='opacity="0.8"'))
    d.add(ribbon_bow(320, 178, 80))
    d.add(rect(40, 170, 150, 10, 5, fill=BOX_SH))
    d.add(rect(450, 170, 150, 10, 5, fill=BOX_SH))
    for k, c in enumerate([PINK, LAV, PINK_L, CORAL_L]):
        d.add(path(f"M{60 + k * 34},180 q10,60 -6,120 l12,8 q14,-66 6,-128", fill=c, sw=2))
        d.add(path(f"M{470 + k * 34},180 q10,60 -6,120 l12,8 q14,-66 6,-128", fill=[SKY_L, PINK, LEMON, MINT][k], sw=2))
    d.add(rect(200, 530, 240, 90, 10, fill=CREAM))
    d.add(rect(200, 530, 240, 20, 10, fill=PINK_L))
    d.add(heart(260, 585, 26, fill=PINK))
    d.add(heart(380, 585, 26, fill=PINK))
    d.add(calm_bottom(d, PINK_L))
    return d


def bg_pa1():
    d = Doc(W, H)
    d.add(sky(d, "#bfe3fb", "#fff6e0", 0, 620))
    d.add(cloud(140, 140, 180))
    d.add(cloud(500, 220, 130))
    d.add(tree(90, 560, 1.1))
    d.add(tree(560, 540, 0.9, blossom=PINK_L))
    d.add(grass(d, 560))
    # slide
    d.add(line(360, 600, 420, 380, sw=8) + line(420, 380, 420, 600, sw=8))
    d.add(path("M420,380 Q470,470 560,600", stroke=OUT, sw=26))
    d.add(path("M420,380 Q470,470 560,600", stroke=CORAL, sw=20))
    d.add(rect(400, 370, 40, 14, 4, fill=LEMON))
    # running track
    d.add(path("M-20,720 Q320,640 660,720", stroke="#f5cfa8", sw=70))
    d.add(path("M-20,720 Q320,640 660,720", stroke=WHITE, sw=3, extra='stroke-dasharray="18 14"'))
    d.add(calm_bottom(d, "#dff3cf"))
    return d


def bg_co1():
    d = Doc(W, H)
    d.add(sky(d, "#2c3b63", NAVY, 0, H))
    d.add(stars_field(11, 70, 20, 620))
    d.add(moon(470, 170, 110))
    d.add(path("M60,120 L160,90 L230,150 L320,110", stroke=LEMON, sw=2, extra='opacity="0.7" stroke-dasharray="4 6"'))
    for x, y in ((60, 120), (160, 90), (230, 150), (320, 110)):
        d.add(sparkle(x, y, 10, fill=LEMON))
    d.add(path("M-10,620 Q160,560 330,600 T660,580 V970 H-10Z", fill="#3a4d75", stroke=OUT, sw=3))
    d.add(house(60, 640, 140, 120, "#6a7fa8", "#34466a", lit=True))
    d.add(house(440, 660, 150, 110, "#6a7fa8", "#34466a", lit=True))
    d.add(rect(0, 680, W, 280, 0, fill="#52688f", stroke=None))
    d.add(calm_bottom(d, "#5a6f96", opacity=0.4))
    return d


def bg_cu2():
    d = Doc(W, H)
    room_base(d, "#fff1e0", "stripes", floor_c="#f3d9c2")
    # kitchen: cupboards, oven, counter with cookies
    d.add(rect(30, 110, 250, 150, 10, fill=MINT))
    d.add(line(155, 110, 155, 260, sw=3))
    d.add(circle(140, 185, 5, fill=OUT, stroke=None) + circle(170, 185, 5, fill=OUT, stroke=None))
    d.add(window(d, 370, 120, 200, 150, curtains=None))
    d.add(rect(20, 430, 600, 22, 6, fill=CREAM))
    d.add(rect(30, 452, 580, 160, 6, fill=PINK_L))
    for x in (60, 250, 440):
        d.add(rect(x, 470, 150, 120, 8, fill=lighten(PINK_L, 0.3), sw=2.5))
        d.add(rect(x + 60, 480, 30, 8, 4, fill=OUT, stroke=None))
    d.add(rect(80, 400, 160, 30, 8, fill="#f3f3f3"))
    for k in range(5):
        d.add(circle(100 + k * 30, 398, 12, fill="#e7b57a", sw=2))
    d.add(heart(420, 396, 30, fill="#e7b57a"))
    d.add(heart(470, 400, 26, fill="#e7b57a"))
    d.add(cloud(300, 330, 90, fill=WHITE, opacity=0.8))
    d.add(calm_bottom(d, "#fdeee4"))
    return d


def bg_pa2():
    d = Doc(W, H)
    d.add(sky(d, "#a9dcfb", "#e8f7ff", 0, 560))
    d.add(cloud(160, 120, 150))
    d.add(cloud(470, 90, 110))
    d.add(tree(40, 480, 0.8))
    d.add(tree(600, 470, 0.9))
    d.add(rect(-10, 440, W + 20, 530, 0, fill="#b8e6a6", stroke=OUT, sw=3))
    for k in range(6):
        d.add(rect(0, 440 + k * 90, W, 45, 0, fill="#a9dd98", stroke=None))
    d.add(goal(320, 500, 300, 130))
    d.add(path("M-10,620 L650,620", stroke=WHITE, sw=6))
    d.add(ellipse(320, 720, 150, 50, fill=None, stroke=WHITE, sw=6))
    d.add(ball(150, 600, 20))
    d.add(calm_bottom(d, "#c7ebb6", opacity=0.4))
    return d


def bg_co2():
    d = Doc(W, H)
    room_base(d, "#e4f1fb", "stars", floor_c="#e6d4bd")
    d.add(book_row(40, 250, 240, [SKY, NAVY, SKY_L, MINT, LAV], seed=3))
    d.add(book_row(40, 400, 240, [NAVY, SKY_L, LEMON, SKY], seed=4))
    d.add(clock_face(470, 230, 80))
    d.add(line(470, 150, 470, 120, sw=4) + circle(440, 150, 14, fill=LEMON) + circle(500, 150, 14, fill=LEMON))
    # desk with parts
    d.add(rect(320, 470, 300, 24, 6, fill=BOX_SH))
    d.add(rect(340, 494, 18, 120, 4, fill=BOX_SH) + rect(582, 494, 18, 120, 4, fill=BOX_SH))
    d.add(rect(360, 430, 120, 40, 4, fill=WHITE, sw=2.5))
    d.add(line(380, 442, 460, 442, stroke=SKY, sw=2) + line(380, 454, 440, 454, stroke=SKY, sw=2))
    d.add(circle(530, 450, 18, fill=LEMON, sw=2.5) + star(530, 450, 8, fill=WHITE))
    d.add(circle(575, 458, 10, fill=SKY_L, sw=2.5))
    d.add(calm_bottom(d, "#eef5fb"))
    return d


def bg_cu3():
    d = Doc(W, H)
    d.add(sky(d, "#55558f", "#f5a9b8", 0, 640))
    d.add(stars_field(21, 30, 10, 260))
    for k, (x, y, c) in enumerate(((130, 150, PINK), (470, 110, LEMON), (330, 210, SKY_L))):
        for i in range(12):
            a = math.radians(i * 30)
            d.add(line(x + 14 * math.cos(a), y + 14 * math.sin(a), x + 50 * math.cos(a), y + 50 * math.sin(a), stroke=c, sw=4))
    d.add(stall(20, 380, 200, 260, PINK))
    d.add(stall(420, 380, 200, 260, CORAL))
    d.add(rect(250, 430, 140, 210, 6, fill=LAV))
    d.add(path("M250,440 Q280,520 262,640 H250Z M390,440 Q360,520 378,640 H390Z", fill=PINK))
    d.add(rect(240, 410, 160, 30, 6, fill=PINK))
    d.add(line(320, 560, 320, 640, sw=4) + ellipse(320, 552, 10, 13, fill=NAVY, sw=2.5))
    d.add(star(280, 480, 10, fill=LEMON) + star(360, 470, 8, fill=LEMON) + star(320, 500, 6, fill=WHITE, stroke=None))
    d.add(rect(230, 636, 180, 16, 4, fill=BOX_SH))
    d.add(path("M0,330 Q320,390 640,330", stroke=OUT, sw=2))
    for k in range(7):
        x = 40 + k * 93
        y = 330 + 60 * (1 - ((x - 320) / 320) ** 2) * 0.5
        d.add(lantern(x, y + 28, 0.9, [CORAL_L, PINK_L, LEMON][k % 3]))
    d.add(rect(-10, 640, W + 20, 330, 0, fill="#e9c8b8", stroke=OUT, sw=3))
    d.add(calm_bottom(d, "#f2d6ca", opacity=0.4))
    return d


def bg_pa3():
    d = Doc(W, H)
    d.add(sky(d, "#a8ddfb", "#fff7e6", 0, 620))
    d.add(cloud(120, 110, 160))
    d.add(cloud(520, 170, 120))
    d.add(mountains(620))
    # forking path and a sign
    # the trail narrows into the distance and forks in two
    trail = ("M180,970 C250,820 290,720 296,640 C290,600 250,560 196,520 L214,510 C270,540 312,580 322,610 "
             "C336,570 390,530 452,500 L466,510 C410,550 350,600 344,640 C350,720 390,820 460,970 Z")
    d.add(path(trail, fill="#f2d7a8", stroke=OUT, sw=3))
    d.add(path("M320,940 C318,820 318,720 320,650", stroke=WHITE, sw=3, extra='opacity="0.6" stroke-dasharray="3 22"'))
    d.add(rect(380, 560, 12, 110, 3, fill=BOX_SH))
    d.add(poly([(330, 560), (450, 560), (470, 578), (450, 596), (330, 596)], fill=BOX))
    d.add(poly([(330, 604), (440, 604), (440, 636), (330, 636), (312, 620)], fill=BOX))
    d.add(tree(80, 640, 0.8))
    d.add(tree(560, 660, 0.7))
    d.add(flower(150, 700, 1.0, PINK))
    d.add(flower(500, 720, 1.0, LEMON, CORAL))
    d.add(calm_bottom(d, "#d8f0c8"))
    return d


def bg_co3():
    d = Doc(W, H)
    d.add(sky(d, "#8fcdf6", "#eaf7ff", 0, 600))
    d.add(cloud(500, 130, 150))
    d.add(rect(-10, 560, W + 20, 410, 0, fill="#cfe9c2", stroke=OUT, sw=3))
    d.add(rect(-10, 420, 270, 140, 0, fill="#b9cbe0", stroke=OUT, sw=3))
    d.add(rect(30, 450, 200, 110, 4, fill="#8ea8c6", sw=3))
    for k in range(1, 5):
        d.add(line(30, 450 + k * 22, 230, 450 + k * 22, stroke="#7a94b3", sw=2))
    # launch pad: the homemade rocket of boxes and bottles
    d.add(rect(360, 590, 200, 18, 5, fill=NAVY))
    d.add(poly([(410, 500), (370, 590), (420, 590)], fill=BOX) + poly([(510, 500), (550, 590), (500, 590)], fill=BOX))
    d.add(rect(420, 330, 80, 260, 34, fill=SKY_L))
    d.add(rect(420, 470, 80, 40, 0, fill=BOX, sw=3))
    d.add(line(446, 470, 446, 510, stroke=BOX_SH, sw=3))
    d.add(poly([(420, 360), (460, 250), (500, 360)], fill=CORAL))
    d.add(circle(460, 400, 22, fill=WHITE, sw=3) + circle(460, 400, 13, fill=SKY, stroke=None))
    d.add(poly([(440, 590), (460, 640), (480, 590)], fill=LEMON, stroke=CORAL, sw=3))
    d.add(path("M300,280 q60,-80 140,-60", stroke=WHITE, sw=4, extra='stroke-dasharray="6 10"'))
    d.add(star(300, 282, 14, fill=LEMON) + star(150, 200, 10, fill=WHITE, stroke=None))
    # the workbench with bottles
    d.add(rect(40, 600, 220, 18, 5, fill=BOX_SH) + rect(56, 618, 14, 70, 3, fill=BOX_SH) + rect(230, 618, 14, 70, 3, fill=BOX_SH))
    for k, c in enumerate([MINT, SKY_L, LEMON]):
        x = 80 + k * 56
        d.add(rect(x, 540, 30, 60, 10, fill=c, sw=2.5) + rect(x + 9, 528, 12, 14, 3, fill=CORAL_L, sw=2))
    d.add(calm_bottom(d, "#dff1d6"))
    return d


def bg_cu4():
    d = Doc(W, H)
    room_base(d, "#fff0f4", "dots", floor_c="#f3dcc8")
    d.add(bunting(130, [PINK, LEMON, SKY_L, MINT, LAV], sag=30))
    for x, y, c in ((80, 260, PINK), (560, 240, SKY), (500, 330, LEMON)):
        d.add(ellipse(x, y, 34, 42, fill=c) + path(f"M{x},{y + 42} q-10,40 6,80", stroke=OUT, sw=2))
    d.add(rect(200, 220, 240, 70, 14, fill=CREAM))
    for k in range(5):
        d.add(heart(240 + k * 40, 255, 26, fill=[PINK, CORAL_L, LEMON, SKY_L, PINK][k]))
    d.add(table(320, 520, 400))
    d.add(cake(320, 520, 1.1))
    d.add(calm_bottom(d, "#fbe8ec"))
    return d


def bg_pa4():
    d = Doc(W, H)
    d.add(sky(d, "#ffd9b8", "#fff5e8", 0, 420))
    d.add(rect(-10, 200, W + 20, 250, 0, fill="#b9c8de", stroke=OUT, sw=3))
    rnd = random.Random(9)
    for y in range(220, 430, 28):
        for x in range(10, 640, 26):
            d.add(circle(x + rnd.uniform(-4, 4), y, 9, fill=rnd.choice([CORAL_L, PINK_L, SKY_L, LEMON, WHITE]), stroke=None))
    d.add(rect(200, 60, 240, 110, 12, fill=NAVY))
    d.add(rect(214, 74, 212, 82, 6, fill="#2c3b63", stroke=None))
    d.add(circle(270, 115, 20, fill=CORAL, sw=2.5) + circle(370, 115, 20, fill=SKY, sw=2.5))
    d.add(rect(300, 100, 40, 30, 6, fill=LEMON, stroke=None) + ball(320, 115, 12))
    d.add(line(250, 170, 250, 200, sw=6) + line(390, 170, 390, 200, sw=6))
    d.add(rect(-10, 440, W + 20, 530, 0, fill="#b3e39f", stroke=OUT, sw=3))
    for k in range(6):
        d.add(rect(k * 110, 440, 55, 520, 0, fill="#a4da8f", stroke=None))
    d.add(goal(320, 520, 260, 100))
    d.add(path("M-10,640 L650,640", stroke=WHITE, sw=6))
    d.add(calm_bottom(d, "#c4eab3", opacity=0.4))
    return d


def bg_co4():
    d = Doc(W, H)
    room_base(d, "#2f3f66", None, floor_c="#8a7f95", floor_y=610)
    d.add(stars_field(31, 14, 120, 320))
    d.add(rect(40, 90, 560, 250, 12, fill="#4a6a78"))
    d.add(rect(52, 102, 536, 226, 6, fill="#5e8493", stroke=None))
    d.add(path("M90,150 q40,-20 80,0 M90,190 h120 M360,140 l40,60 l40,-30 l40,50", stroke=WHITE, sw=3, extra='opacity="0.8"'))
    d.add(circle(520, 260, 30, fill=None, stroke=WHITE, sw=3, extra='opacity="0.8"'))
    # a poster board and a desk with a lamp
    d.add(rect(60, 380, 200, 160, 8, fill=CREAM))
    d.add(rect(80, 400, 160, 28, 4, fill=SKY_L, sw=2))
    d.add(rect(80, 440, 70, 80, 4, fill=LAV, sw=2) + rect(160, 440, 80, 36, 4, fill=MINT, sw=2))
    d.add(rect(320, 520, 280, 22, 6, fill=BOX_SH))
    d.add(rect(340, 542, 16, 80, 4, fill=BOX_SH) + rect(564, 542, 16, 80, 4, fill=BOX_SH))
    d.add(poly([(520, 400), (580, 400), (600, 440), (500, 440)], fill=LEMON))
    d.add(line(550, 440, 550, 520, sw=5))
    d.add(poly([(500, 440), (600, 440), (640, 520), (460, 520)], fill=LEMON, stroke=None, extra='opacity="0.35"'))
    d.add(rect(380, 480, 30, 40, 6, fill=SKY_L, sw=2.5) + rect(420, 470, 24, 50, 6, fill=MINT, sw=2.5))
    d.add(path("M395,470 q-8,-20 6,-34 M432,462 q10,-16 -2,-30", stroke=LAV, sw=3))
    d.add(calm_bottom(d, "#6f7190", opacity=0.4))
    return d


def bg_cu5():
    d = Doc(W, H)
    room_base(d, "#efdff5", "hearts", floor_c="#dccbd8")
    d.add(window(d, 70, 150, 200, 230, sky_top="#44597d", sky_bottom="#8c8fc4", curtains=PINK_L, night=True))
    d.add(mannequin(450, 620))
    d.add(rect(60, 470, 230, 20, 6, fill=BOX_SH))
    d.add(rect(80, 430, 60, 40, 8, fill=PINK, sw=2.5) + circle(200, 450, 18, fill=LAV, sw=2.5) + line(182, 440, 218, 460, stroke=OUT, sw=2))
    d.add(poly([(240, 380), (280, 380), (290, 410), (230, 410)], fill=LEMON) + line(260, 410, 260, 470, sw=4))
    d.add(calm_bottom(d, "#eadbea"))
    return d


def bg_pa5():
    d = Doc(W, H)
    d.add(sky(d, "#ff9f7a", "#ffe6b8", 0, 600))
    d.add(rect(0, 600, W, 100, 0, fill="#ffe6b8", stroke=None))   # under the hills' dip
    d.add(sunburst_glow(d, 460, 430, 200, LEMON))
    d.add(circle(460, 430, 70, fill="#ffd27a", sw=3))
    d.add(cloud(140, 160, 160, fill="#ffd9c4"))
    d.add(cloud(520, 230, 100, fill="#ffd9c4"))
    d.add(path("M-10,500 Q160,470 330,500 T660,480 V560 H-10Z", fill="#d48d92", stroke=OUT, sw=3))
    # the far train
    d.add(line(-10, 530, 650, 515, sw=3))
    for k in range(4):
        d.add(rect(90 + k * 56, 496, 50, 26, 6, fill=[CORAL, LEMON, LEMON, LEMON][k], sw=2.5))
    d.add(path("M-10,620 Q240,520 520,600 T660,620 V970 H-10Z", fill="#f0b48d", stroke=OUT, sw=3))
    d.add(tree(540, 650, 0.8, leaf="#e9a77a"))
    d.add(calm_bottom(d, "#f3c29e", opacity=0.4))
    return d


def bg_co5():
    d = Doc(W, H)
    d.add(sky(d, "#1f2a4a", "#44597d", 0, H))
    d.add(stars_field(41, 90, 10, 560))
    d.add(path("M420,80 L560,220", stroke=WHITE, sw=4, extra='opacity="0.8"'))
    d.add(sparkle(560, 220, 14, fill=LEMON))
    d.add(path("M-10,260 Q320,160 660,300", stroke=LAV, sw=60, extra='opacity="0.18"'))
    d.add(house(430, 620, 150, 80, "#5f73a0", "#34466a", lit=True))
    d.add(rooftop(560, "#7b6f9a"))
    d.add(telescope(200, 680))
    d.add(calm_bottom(d, "#6c6593", opacity=0.35))
    return d


def bg_op():
    d = Doc(W, H)
    d.add(sky(d, "#ffc9a8", "#dccff5", 0, 620))
    d.add(circle(470, 200, 60, fill="#ffe1a8", stroke=None, extra='opacity="0.8"'))
    for k, c in enumerate([PINK_L, LEMON, MINT, SKY_L, LAV]):
        d.add(path(f"M60,{600} A260,260 0 0 1 580,600", stroke=c, sw=14, extra=f'transform="translate(0 {-200 - k * 14})" opacity="0.6"'))
    d.add(cloud(130, 120, 140, fill="#f4e6f5"))
    d.add(house(60, 620, 220, 220, "#f8e6d4", "#c98a7a"))
    d.add(rect(140, 520, 60, 100, 6, fill=BOX_SH))
    d.add(rect(-10, 600, W + 20, 370, 0, fill="#cbbfc7", stroke=OUT, sw=3))
    d.add(ellipse(420, 760, 140, 26, fill=SKY_L, stroke=None, extra='opacity="0.8"'))
    d.add(ellipse(160, 860, 90, 16, fill=SKY_L, stroke=None, extra='opacity="0.7"'))
    d.add(rain_lines(5, 16, 20, 400))
    d.add(calm_bottom(d, "#d7cdd3", opacity=0.4))
    return d


def bg_epilogue():
    d = Doc(W, H)
    room_base(d, "#fff4e2", "dots")
    d.add(window(d, 190, 140, 260, 240, sky_top="#ffe6c2", sky_bottom="#fff8ec"))
    d.add(sunburst_glow(d, 320, 260, 260, LEMON))
    for k in range(5):
        d.add(poly([(200 + k * 60, 380), (240 + k * 60, 380), (180 + k * 90, 720), (120 + k * 90, 720)],
                   fill=LEMON, stroke=None, extra='opacity="0.18"'))
    d.add(plant(80, 660, 1.0))
    d.add(plant(565, 650, 0.8, pot=MINT))
    d.add(ellipse(320, 780, 270, 90, fill=LEMON))
    d.add(calm_bottom(d, "#fff2dc"))
    return d


STORY = {
    "bg_def": bg_def, "bg_cu1": bg_cu1, "bg_pa1": bg_pa1, "bg_co1": bg_co1,
    "bg_cu2": bg_cu2, "bg_pa2": bg_pa2, "bg_co2": bg_co2,
    "bg_cu3": bg_cu3, "bg_pa3": bg_pa3, "bg_co3": bg_co3,
    "bg_cu4": bg_cu4, "bg_pa4": bg_pa4, "bg_co4": bg_co4,
    "bg_cu5": bg_cu5, "bg_pa5": bg_pa5, "bg_co5": bg_co5,
    "bg_op": bg_op, "bg_epilogue": bg_epilogue,
}
