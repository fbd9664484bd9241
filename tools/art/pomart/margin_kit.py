"""The parts the margins are drawn from: each runs one of the backdrops' layers on over the
whole plane around the stage (x -960..1600, y -240..1200, stage coordinates: wide enough for
a landscape phone, its browser's bars taking some of its height), on the same
lattice and in the same colours, so that the layer meets the stage's edge where the backdrop
leaves it. Gradients are in stage coordinates (a backdrop's vertical gradient over a rect is
the same gradient over a wider rect of the same height)."""
import math
import random

from .palette import CREAM, LEMON, OUT, PINK_L, WHITE
from .ui_svg import circle, darken, f, heart_d, line, path, poly, rect, sparkle, star_pts

X0, Y0, X1, Y1 = -960, -240, 1600, 1200   # the plane the four pieces are cut from
W, H = 640, 960


def band(fill, y0, y1, extra=""):
    """A flat band across the whole plane from y0 to y1."""
    return rect(X0, y0, X1 - X0, y1 - y0, 0, fill=fill, stroke=None, extra=extra)


def vgrad(d, stops, y0, y1):
    """A vertical gradient from y0 to y1 in stage units; stops = [(offset, colour[, opacity])]."""
    gid = d.uid("m")
    st = "".join(f'<stop offset="{f(s[0])}" stop-color="{s[1]}"'
                 + (f' stop-opacity="{f(s[2])}"' if len(s) > 2 else "") + "/>" for s in stops)
    d.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="{f(y0)}" '
                  f'x2="0" y2="{f(y1)}">{st}</linearGradient>')
    return f"url(#{gid})"


def sky(d, top, bottom, y0=0, y1=H):
    """The backdrops' sky (a gradient from y0 to y1), its top colour above, bottom below."""
    return (band(top, Y0, y0) + band(vgrad(d, [(0, top), (1, bottom)], y0, y1), y0, y1)
            + band(bottom, y1, Y1))


def wall(colour, y1, pattern=None):
    """A wall down to y1 with the backdrops' wall patterns on their lattice."""
    parts = [band(colour, Y0, y1)]
    if pattern == "dots":
        parts += [circle(x, y, 5, fill=WHITE, stroke=None, extra='opacity="0.55"')
                  for x, y in lattice(30, 60, 30, y1)]
    elif pattern == "stripes":
        parts += [rect(x, Y0, 22, y1 - Y0, 0, fill=WHITE, stroke=None, extra='opacity="0.3"')
                  for x in range(X0 - X0 % 48, X1, 48)]
    elif pattern == "hearts":
        parts += [path(heart_d(x, y, 14), fill=WHITE, stroke=None, extra='opacity="0.5"')
                  for x, y in lattice(40, 80, 40, y1)]
    elif pattern == "stars":
        parts += [poly(star_pts(x, y, 8), fill=WHITE, stroke=None, extra='opacity="0.45"')
                  for x, y in lattice(40, 80, 40, y1)]
    return "".join(parts)


def lattice(first, step, shift, y1, pad=16):
    """The points of a wall pattern (rows from y = first every step, every other row shifted
    by shift) above y1 whose shape (pad around the point) reaches beyond the stage; rows keep
    the backdrop's alternation."""
    pts = []
    y = first - ((first - Y0) // step + 1) * step
    while y < y1:
        x = first + (y // step % 2) * shift
        x -= ((x - X0) // step + 1) * step
        for xx in range(int(x), X1 + step, step):
            if not (pad < xx < W - pad and pad < y < H - pad):   # any part beyond the stage
                pts.append((xx, y))
        y += step
    return pts


def wood_floor(y, colour):
    """The backdrops' boards from y down: a seam every 52 from y + 40, upright joints every
    180 in alternate rows."""
    seam = darken(colour, 0.12)
    parts = [band(colour, y, Y1)]
    for i, yy in enumerate(range(int(y) + 40, Y1 + 52, 52)):
        parts.append(line(X0, yy, X1, yy, stroke=seam, sw=2))
        top = yy - 52 + 2 if yy - 52 > y else y
        x = (i % 2) * 90 + 60
        x -= ((x - X0) // 180 + 1) * 180
        parts += [line(xx, top, xx, yy, stroke=seam, sw=2) for xx in range(x, X1, 180)
                  if not (0 <= xx <= W and yy <= H)]
    return "".join(parts)


def skirting(y, colour=CREAM):
    return rect(X0 - 4, y - 16, X1 - X0 + 8, 18, 0, fill=colour, sw=3)


def room(wall_c, pattern, floor_c="#f0d3ae", floor_y=600):
    """A story room: its wall and pattern down to the skirting, the boards below."""
    return wall(wall_c, floor_y + 16, pattern) + wood_floor(floor_y, floor_c) + skirting(floor_y + 16)


def calm(d, colour, y=680, opacity=0.55):
    """The soft wash over a story backdrop's foot, run on below the stage at its full strength."""
    g = vgrad(d, [(0, colour, 0), (0.25, colour, opacity), (1, colour, opacity + 0.2)], y, H)
    return band(g, y, H) + band(colour, H, Y1, extra=f'opacity="{f(opacity + 0.2)}"')


def quad_span(p0, p1, p2, a, b):
    """The stretch t in a..b of the quadratic curve p0 p1 p2 (a, b may lie outside 0..1),
    as the three points of a quadratic curve of its own."""
    def at(s, t):
        return tuple((1 - s) * (1 - t) * u + ((1 - s) * t + s * (1 - t)) * v + s * t * w
                     for u, v, w in zip(p0, p1, p2))
    return at(a, a), at(a, b), at(b, b)


def quad_d(p0, p1, p2, a=-1.0, b=2.0):
    """Path data of the quadratic curve p0 p1 p2 run on to t in a..b."""
    q0, q1, q2 = quad_span(p0, p1, p2, a, b)
    return f"M{f(q0[0])},{f(q0[1])} Q{f(q1[0])},{f(q1[1])} {f(q2[0])},{f(q2[1])}"


def quad_len(p0, p1, p2, a, b, steps=400):
    """The length of the quadratic curve p0 p1 p2 from t = a to t = b."""
    def at(t):
        return [(1 - t) ** 2 * u + 2 * (1 - t) * t * v + t * t * w for u, v, w in zip(p0, p1, p2)]
    pts = [at(a + (b - a) * i / steps) for i in range(steps + 1)]
    return sum(((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5 for (x0, y0), (x1, y1) in zip(pts, pts[1:]))


def _run_on(point, ctrl, to):
    """Smooth quadratic pieces from point (reached with control ctrl) through the points to:
    each control lies on the incoming tangent, no farther than halfway to the piece's end, so
    a piece never bends back on itself. Returns [(control, end), ...]."""
    pieces = []
    for b in to:
        ux, uy = point[0] - ctrl[0], point[1] - ctrl[1]
        k = min(1.0, 0.5 * abs(b[0] - point[0]) / abs(ux)) if ux else 1.0
        ctrl = (point[0] + ux * k, point[1] + uy * k)
        pieces.append((ctrl, b))
        point = b
    return pieces


def smooth_chain(start, ctrl, ends, before, after):
    """A backdrop's smooth curve "M start Q ctrl end0 T end1 ...", run on with smooth pieces
    at each side: leftwards through before (a point, or a list of points nearest first) and
    rightwards through after (a point or a list), the backdrop's own stretch unchanged.
    Returns path data from the farthest point before to the farthest after."""
    befores = before if isinstance(before, list) else [before]
    afters = after if isinstance(after, list) else [after]
    if not ends:   # the backdrop's curve is its first piece alone, ending at the first after
        ends, afters = [afters[0]], afters[1:]
    left = _run_on(start, ctrl, befores)
    pts = [start] + [b for _, b in left]
    d = f"M{f(pts[-1][0])},{f(pts[-1][1])}"
    for i in reversed(range(len(left))):   # the leftward pieces, walked back to the start
        c = left[i][0]
        d += f" Q{f(c[0])},{f(c[1])} {f(pts[i][0])},{f(pts[i][1])}"
    d += f" Q{f(ctrl[0])},{f(ctrl[1])} {f(ends[0][0])},{f(ends[0][1])}"
    c, last = ctrl, ends[0]
    for e in ends[1:]:   # the backdrop's own smooth pieces
        c = (2 * last[0] - c[0], 2 * last[1] - c[1])
        d += f" Q{f(c[0])},{f(c[1])} {f(e[0])},{f(e[1])}"
        last = e
    for c, e in _run_on(last, c, afters):
        d += f" Q{f(c[0])},{f(c[1])} {f(e[0])},{f(e[1])}"
    return d


def quad_run_on(p0, p1, p2, a, b, before, after):
    """The quadratic curve p0 p1 p2 for t in a..b, run on smoothly through before and after
    (as `smooth_chain`), for a curve whose own run-on would climb or fall off the plane."""
    q0, q1, q2 = quad_span(p0, p1, p2, a, b)
    return smooth_chain(q0, q1, [q2], before, after)


def filled_below(d_path, bottom=Y1):
    """Closes a curve's path data (running left to right) down to the plane's foot."""
    return f"{d_path} V{bottom} H{X0 - 10}Z"


# --- things set beside the stage -----------------------------------------------------------------
def beside(rnd, pad=30):
    """An x in the left or the right margin, pad clear of the stage's edge and the plane's."""
    return rnd.choice([rnd.uniform(X0 + pad, -pad), rnd.uniform(W + pad, X1 - pad)])


def off_stage(x, y, r):
    """True when a thing of radius r at x, y stays clear of the stage."""
    return x + r < 0 or x - r > W or y + r < 0 or y - r > H


def night_stars(seed, n, y0, y1, colour=WHITE):
    """Stars as the night backdrops strew them, over the plane beyond the stage."""
    rnd = random.Random(seed)
    parts = []
    while len(parts) < n:
        x, y, r = rnd.uniform(X0 + 10, X1 - 10), rnd.uniform(y0, y1), rnd.uniform(3, 9)
        if not off_stage(x, y, r + 2):
            continue
        parts.append(sparkle(x, y, r, fill=colour) if r > 6.5 else
                     circle(x, y, r * 0.4, fill=colour, stroke=None, extra='opacity="0.8"'))
    return "".join(parts)


def sparkles(seed, n, y0, y1, colours=(WHITE, LEMON, PINK_L)):
    rnd = random.Random(seed)
    parts = []
    while len(parts) < n:
        x, y, r = rnd.uniform(X0 + 20, X1 - 20), rnd.uniform(y0, y1), rnd.uniform(6, 12)
        if off_stage(x, y, r + 2):
            parts.append(sparkle(x, y, r, fill=rnd.choice(colours)))
    return "".join(parts)


def frame_on_wall(x, y, w, h, inner, motif=""):
    """A small framed picture hung on a margin's wall."""
    return (rect(x, y, w, h, 8, fill=CREAM) + rect(x + 10, y + 10, w - 20, h - 20, 4, fill=inner, sw=2)
            + motif + line(x + w / 2, y - 30, x + w / 2, y, stroke=OUT, sw=2))


def lamp_glow(cx, cy, r):
    return circle(cx, cy, r, fill=LEMON, stroke=None, extra='opacity="0.25"')


def rays(cx, cy, n, r, c1, c2, rot=0):
    """A backdrop's burst of rays (as it draws them from the same centre, turned by rot
    degrees), run on to radius r."""
    parts = []
    for i in range(n):
        a0, a1 = math.radians(rot + i * 360 / n), math.radians(rot + (i + 0.5) * 360 / n)
        parts.append(poly([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)),
                           (cx + r * math.cos(a1), cy + r * math.sin(a1))],
                          fill=c1 if i % 2 == 0 else c2, stroke=None))
    return "".join(parts)
