"""The margins of the screens' backdrops: what a phone taller than 2:3 (or a window wider)
shows around the 640 x 960 stage. Each set is four pictures drawn for one backdrop in its
own scenery (its wall and floor, its sky and ground), not a stretched copy of it: `_top`
(2560 x 240, placed at -960, -240), `_bottom` (2560 x 240 at -960, 960), `_left` and `_right`
(960 x 960 at -960, 0 and 640, 0). The sides are wide enough for a landscape phone up to
8:3 (844 x 390 less its browser's bars, or a 20:9 screen), the bands for a tall phone. Everything is drawn in stage coordinates, so a pattern
that runs on from the backdrop keeps its step across the stage's edge. The growth room's set
is drawn here, the others in `margin_story` and `margin_endings` from `margin_kit`'s parts;
`wallpaper` stands behind every screen that has no set of its own."""
import random

from .palette import LEMON, PINK_L, SKY_L, WHITE, MINT, CORAL_L
from .ui_svg import Doc, circle, darken, line, rect, sparkle
from . import backdrops as bd
from . import margin_endings, margin_story

MARGIN = 960   # side margins, stage units
BAND = 240     # top and bottom margins
W, H = 640, 960
# name -> (x, y, w, h) of each piece in stage coordinates
PIECES = {"top": (-MARGIN, -BAND, W + 2 * MARGIN, BAND),
          "bottom": (-MARGIN, H, W + 2 * MARGIN, BAND),
          "left": (-MARGIN, 0, MARGIN, H),
          "right": (W, 0, MARGIN, H)}
AREA = (-MARGIN, -BAND, W + 2 * MARGIN, H + 2 * BAND)  # the whole plane the margins cover


def dots(colour, x0, y0, x1, y1, step=60, r=5, opacity=0.55):
    """The backdrops' dotted wallpaper, on its lattice (x = 30 + k * 60, every other row shifted)."""
    parts = []
    first = y0 - (y0 - 30) % step
    for y in range(int(first), int(y1) + step, step):
        shift = 30 if (y - 30) // step % 2 else 0
        for x in range(int(x0 - (x0 - 30 - shift) % step), int(x1) + step, step):
            parts.append(circle(x, y, r, fill=colour, stroke=None, extra=f'opacity="{opacity}"'))
    return "".join(parts)


def planks(colour, x0, y0, x1, y1, top):
    """Wood floor boards continuing the backdrop's (rows every 52 from top + 40)."""
    parts = [rect(x0, y0, x1 - x0, y1 - y0, 0, fill=colour, stroke=None)]
    seam = darken(colour, 0.12)
    step = 52
    first = top + 40 + ((y0 - top - 40) // step) * step
    for i, yy in enumerate(range(int(first), int(y1) + step, step)):
        parts.append(line(x0, yy, x1, yy, stroke=seam, sw=2))
        row = (yy - top - 40) // step
        for x in range(int(x0 - (x0 - (row % 2) * 90 - 60) % 180), int(x1), 180):
            parts.append(line(x, max(yy - step + 2, y0), x, yy, stroke=seam, sw=2))
    return "".join(parts)


def room(d, wall_c, floor_y, floor_c, bunting_y=None, seed=1, light=False):
    """A room: the dotted wall down to the skirting at floor_y, the boards below; light: the
    wall brightens towards the ceiling as the growth room's does."""
    x0, y0, w, h = AREA
    x1, y1 = x0 + w, y0 + h
    parts = [rect(x0, y0, w, floor_y - y0, 0, fill=wall_c, stroke=None),
             dots(WHITE, x0, y0 + 10, x1, floor_y - 20),
             planks(floor_c, x0, floor_y, x1, y1, floor_y),
             rect(x0, floor_y - 16, w, 18, 0, fill="#fff8ec", sw=3)]
    if light:
        gid = d.uid("m")
        d.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" '
                      f'y2="{floor_y}"><stop offset="0" stop-color="{WHITE}" stop-opacity="0.5"/>'
                      f'<stop offset="1" stop-color="{WHITE}" stop-opacity="0"/></linearGradient>')
        parts.append(rect(x0, y0, w, floor_y - y0, 0, fill=f"url(#{gid})", stroke=None))
    if bunting_y is not None:
        # the bunting's string runs on to the walls on either side
        colours = [PINK_L, LEMON, SKY_L, MINT, CORAL_L]
        for side in ((x0, -10), (650, x1)):
            parts.append(bd.bunting(bunting_y, colours, sag=18, x0=side[0], x1=side[1]))
    # a darker band where the stage's own floor darkens at its foot
    parts.append(rect(x0, 860, w, y1 - 860, 0, fill=darken(floor_c, 0.06), stroke=None))
    rnd = random.Random(seed)
    for _ in range(6):  # a few hearts and sparkles on the wall high up
        x = rnd.choice([rnd.uniform(x0 + 30, -40), rnd.uniform(680, x1 - 30)])
        parts.append(sparkle(x, rnd.uniform(y0 + 40, floor_y - 120), rnd.uniform(6, 11), fill=WHITE))
    return "".join(parts)


def write_set(out, name, plane):
    """Writes the four pieces of one margin set, each cut from the drawn plane."""
    for piece, (px, py, pw, ph) in PIECES.items():
        d = Doc(pw, ph)
        body = plane(d)
        d.add(f'<g transform="translate({-px} {-py})">{body}</g>')
        d.save(out("margin", f"{name}_{piece}"))


def gen_margins(out):
    # the growth room: dotted wall, bunting at y 80, boards from y 520 (skirting at 536)
    write_set(out, "growth", lambda d: room(d, "#fdeede", 536, "#f0d3ae", bunting_y=80, light=True))
    # the title, the opening, the story scenes, the epilogue, the level-up, the ending places
    # and the menus, each its own backdrop run on
    for name, plane in {**margin_story.PLANES, **margin_endings.PLANES}.items():
        write_set(out, name, plane)
    # every other screen: a soft room of the same little world
    write_set(out, "wallpaper", lambda d: room(d, "#fff4e2", 700, "#f3dcc0", seed=3))
