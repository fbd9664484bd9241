"""Full-stage backdrops (640 x 960) for the growth screen, the story scenes, the title,
the ending and the menus. Built from a few shared scenery parts so that every place
looks like it belongs to the same little world. The bottom 280 units of story
backdrops are kept calm, since the dialogue box sits there."""
import math
import random

from ui_svg import *  # noqa: F401,F403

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
        parts.append(rect(x - 34, y - 30, w + 68, 14, 7, fill=BOX_SHADE))
    parts.append(rect(x - 20, y + h + 8, w + 40, 14, 5, fill=CREAM))
    return "".join(parts)


def plant(cx, bottom, s=1.0, pot=CORAL_L):
    return (ellipse(cx - 18 * s, bottom - 70 * s, 16 * s, 30 * s, fill="#9fd8a8", extra=f'transform="rotate(-25 {f(cx - 18 * s)} {f(bottom - 70 * s)})"')
            + ellipse(cx + 18 * s, bottom - 72 * s, 16 * s, 30 * s, fill="#9fd8a8", extra=f'transform="rotate(25 {f(cx + 18 * s)} {f(bottom - 72 * s)})"')
            + ellipse(cx, bottom - 86 * s, 15 * s, 34 * s, fill="#b5e6b8")
            + poly([(cx - 26 * s, bottom - 46 * s), (cx + 26 * s, bottom - 46 * s), (cx + 19 * s, bottom), (cx - 19 * s, bottom)], fill=pot))


def shelf(x, y, w, items, colour=BOX_SHADE):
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
    parts = [rect(cx - 10 * s, bottom - 90 * s, 20 * s, 90 * s, 6, fill=BOX_SHADE)]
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
