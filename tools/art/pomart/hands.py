"""Her arms and hands: tapered limbs (broad at the shoulder, slim at the wrist) and drawn
hands for each pose. A hand that holds something comes in two layers, the palm behind the
prop and the curled fingers and thumb in front of it, so every prop sits in her grip."""
import math

from .chara_svg import circle, ellipse, g, n, path
from .palette import OUT, SKIN, SKIN_SH


def limb(x1, y1, x2, y2, w1, w2, fill, sw):
    """A tapered bar from (x1, y1), w1 wide, to (x2, y2), w2 wide, with round ends and an outline."""
    dx, dy = x2 - x1, y2 - y1
    ln = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / ln, dx / ln
    a, b = w1 / 2.0, w2 / 2.0
    d = "M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z" % tuple(n(v) for v in (
        x1 + nx * a, y1 + ny * a, x2 + nx * b, y2 + ny * b, b, b, x2 - nx * b, y2 - ny * b,
        x1 - nx * a, y1 - ny * a, a, a, x1 + nx * a, y1 + ny * a))
    return path(d, fill=fill, stroke=OUT, stroke_width=sw, stroke_linejoin="round")


def arm(sx, sy, ex, ey, hx, hy, aw, sleeve, sw, sleeve_to=0.5, elbow=True):
    """Upper arm from the shoulder (sx, sy) to the elbow (ex, ey) and forearm to the wrist
    (hx, hy); the sleeve covers the upper arm and sleeve_to of the forearm."""
    parts = [limb(ex, ey, hx, hy, aw * 0.8, aw * 0.58, SKIN, sw)]
    if sleeve_to > 0:
        cx, cy = ex + (hx - ex) * sleeve_to, ey + (hy - ey) * sleeve_to
        parts.append(limb(ex, ey, cx, cy, aw * 0.92, aw * 0.78, sleeve, sw))
    parts.append(limb(sx, sy, ex, ey, aw, aw * 0.9, sleeve, sw))
    if elbow:   # a soft crease where the sleeve bends
        parts.append(path("M%s,%s l%s,%s" % (n(ex - 2), n(ey - 1), n(3), n(1.5)), stroke=OUT,
                          stroke_width=sw * 0.4, stroke_linecap="round", opacity=0.5))
    return g(*parts)


def grip_back(hx, hy, k, sw, glove=None):
    """The palm of a hand closed round something at (hx, hy): drawn behind the prop."""
    glove = glove or SKIN
    return ellipse(hx, hy, 6.2 * k, 5.8 * k, fill=glove, stroke=OUT, stroke_width=sw * 0.85)


def grip_front(hx, hy, k, sw, side, glove=None):
    """The curled fingers and the thumb of a closed hand: drawn in front of the prop."""
    glove = glove or SKIN
    parts = []
    for i in range(4):
        fx = hx + side * (-4.6 + i * 3.1) * k
        parts.append(ellipse(fx, hy + 1.6 * k, 1.75 * k, 3.1 * k, fill=glove, stroke=OUT, stroke_width=sw * 0.55))
    tx = hx - side * 4.2 * k
    parts.append(path("M%s,%s Q%s,%s %s,%s" % tuple(n(v) for v in (
        tx, hy + 2 * k, tx + side * 1.0 * k, hy - 4.6 * k, hx + side * 2.2 * k, hy - 3.8 * k)),
        stroke=OUT, stroke_width=3.4 * k + sw * 1.1, stroke_linecap="round"))
    parts.append(path("M%s,%s Q%s,%s %s,%s" % tuple(n(v) for v in (
        tx, hy + 2 * k, tx + side * 1.0 * k, hy - 4.6 * k, hx + side * 2.2 * k, hy - 3.8 * k)),
        stroke=glove, stroke_width=3.4 * k, stroke_linecap="round"))
    return g(*parts)


def rest_hand(hx, hy, k, sw, glove=None):
    """A hand resting on the box rim: the back of the hand, four fingers over the edge."""
    glove = glove or SKIN
    parts = [ellipse(hx, hy - 1.2 * k, 6.8 * k, 5.4 * k, fill=glove, stroke=OUT, stroke_width=sw * 0.85)]
    for i in range(4):
        fx = hx + (-4.5 + i * 3.0) * k
        parts.append(ellipse(fx, hy + 3.2 * k, 1.7 * k, 3.3 * k, fill=glove, stroke=OUT, stroke_width=sw * 0.5))
    parts.append(path("M%s,%s Q%s,%s %s,%s" % tuple(n(v) for v in (
        hx - 4 * k, hy - 3.6 * k, hx, hy - 4.6 * k, hx + 4 * k, hy - 3.6 * k)),
        stroke=SKIN_SH, stroke_width=1.2 * k, stroke_linecap="round"))
    return g(*parts)


def cheer_hand(hx, hy, k, sw, side, glove=None):
    """A small raised fist of joy: the knuckles towards us, the thumb across."""
    glove = glove or SKIN
    parts = [ellipse(hx, hy, 6.4 * k, 6.0 * k, fill=glove, stroke=OUT, stroke_width=sw * 0.85)]
    for i in range(3):
        y = hy - 3.2 * k + i * 2.6 * k
        parts.append(path("M%s,%s l%s,0" % (n(hx - side * 1.0 * k), n(y), n(side * 4.6 * k)),
                          stroke=OUT, stroke_width=sw * 0.4, stroke_linecap="round"))
    parts.append(circle(hx - side * 3.6 * k, hy + 1.6 * k, 2.2 * k, fill=glove, stroke=OUT, stroke_width=sw * 0.5))
    return g(*parts)


def open_palm(sw, hx, hy, side, k, glove=None):
    """A waving hand: palm, four fingers and the thumb, two little motion arcs."""
    glove = glove or SKIN
    parts = []
    for dx, ln, w in ((-4.5, 7, 2.3), (-1.5, 8.8, 2.5), (1.5, 8.6, 2.5), (4.5, 7, 2.3)):
        parts.append(limb(hx + dx * k, hy - 3 * k, hx + dx * k * 1.25, hy - (3 + ln) * k, w * 1.2 * k, w * k, glove, sw * 0.55))
    parts.append(limb(hx - side * 5 * k, hy + 1 * k, hx - side * 10 * k, hy - 4 * k, 3.2 * k, 2.6 * k, glove, sw * 0.55))
    parts.append(ellipse(hx, hy, 6.4 * k, 6 * k, fill=glove, stroke=OUT, stroke_width=sw * 0.9))
    for r in (15, 20):
        parts.append(path("M%s,%s A%s,%s 0 0 %s %s,%s" % tuple(n(v) for v in (
            hx + side * r * 0.5, hy - r * 0.85, r, r, 1 if side > 0 else 0, hx + side * r * 0.95, hy - r * 0.2)),
            stroke=OUT, stroke_width=sw * 0.55, stroke_linecap="round", opacity=0.6))
    return g(*parts)
