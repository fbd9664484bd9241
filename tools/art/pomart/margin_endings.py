"""The margins of the nine ending places and of the menus (the album, the settings, the
`ending` screen): each place's walls, floors, skies and rows of things run on beyond the
stage in its own colours, as `places` and `screens` draw them. A row whose step divides the
stage's width (the light sticks, the awning, the crowd) runs on as the same row shifted by a
whole stage width to either side."""
import random
import re

from .palette import BOX_SH, CORAL, CREAM, LAV, LEMON, MINT, OUT, PINK, PINK_L, SKY, SKY_L, WHITE
from .ui_svg import circle, cloud, darken, f, heart, line, mix, path, poly, rect, sparkle, star
from . import backdrops as bd
from . import margin_kit as mk
from . import places as pl
from . import stills
from .margin_kit import X0, X1, Y0, Y1

W, H = 640, 960
PIC = pl.Pic(W, H, "mg")   # the places' kit draws in a picture of the stage's size


def beside_copies(body):
    """The same stage-wide row again, one and two stage widths to the left and to the right."""
    return "".join(f'<g transform="translate({dx} 0)">{body}</g>' for dx in (-2 * W, -W, W, 2 * W))


def beams_up(xs, col, op, lamp):
    """The places' beams of light (36 wide at the stage's top, 180 at 0.8 of its height) run
    on up to where their sides meet, 192 above the stage, where their lamp hangs."""
    parts = []
    for fx in xs:
        x = W * fx
        parts.append(poly([(x - 18, 0), (x + 18, 0), (x, -192)], fill=col, stroke=None, extra=f'opacity="{op}"'))
        parts.append(lamp(x, -192))
    return "".join(parts)


def spotlight(x, y):
    return rect(x - 16, y - 34, 32, 30, 6, fill="#5a4a6e", sw=2) + circle(x, y - 4, 10, fill=LEMON, sw=2)


def floodlight(x, y):
    return (line(x, y - 40, x, -240, stroke=OUT, sw=6) + rect(x - 44, y - 70, 88, 50, 6, fill="#5a6f9e", sw=2.5)
            + "".join(circle(x - 27 + 18 * i, y - 45, 7, fill=LEMON, sw=1.5) for i in range(4)))


def floor_line(y, sw=pl.BG_SW):
    return line(X0, y, X1, y, sw=sw)


def _hearts(seed, n, y0, y1, colours=(PINK, PINK_L, LEMON)):
    rnd = random.Random(seed)
    parts = []
    while len(parts) < n:
        x, y, s = mk.beside(rnd, 40), rnd.uniform(y0, y1), rnd.uniform(14, 24)
        if mk.off_stage(x, y, s):
            parts.append(heart(x, y, s, fill=rnd.choice(colours), sw=1.5))
    return "".join(parts)


# --- the nine ending places ------------------------------------------------------------------
def idol(d):
    # the live stage: the plum dark, pink beams, the stage floor from 0.74 and the crowd's sticks
    fy = H * 0.74
    xs = (0.15, 0.5, 0.85)
    return (mk.band("#3a2f5e", -240, fy) + beside_copies(pl.beams(PIC, xs, col=PINK_L))
            + beams_up(xs + tuple(x + k for x in xs for k in (-2, -1, 1, 2)), PINK_L, 0.35, spotlight)
            + mk.night_stars(17, 24, -230, H * 0.5, colour=LEMON)
            + pl.speaker_stack(-160, H * 0.36, 1.3) + pl.speaker_stack(800, H * 0.36, 1.3)
            + pl.speaker_stack(-720, H * 0.36, 1.3) + pl.speaker_stack(1360, H * 0.36, 1.3)
            + mk.band("#8e6aa8", fy, Y1) + floor_line(fy)
            + beside_copies(pl.lightsticks(PIC, 0.6, (PINK, LEMON, SKY)) + pl.lightsticks(PIC, 0.88, (PINK, LEMON, SKY))))


def pastry(d):
    # the cake shop: the cream wall, the striped awning, cake boxes on shelves either side
    shelf = lambda x, y: rect(x, y, 150, 12, 3, fill=BOX_SH, sw=2.5)
    return (mk.band(CREAM, -240, Y1) + beside_copies(pl.awning(PIC, H * 0.14, (PINK, WHITE)))
            + shelf(-240, 520) + shelf(730, 520) + shelf(-240, 760) + shelf(730, 760)
            + pl.cake_box(-200, 520, 60, 48) + pl.cake_box(-120, 520, 50, 40, ribbon=SKY)
            + pl.cake_box(770, 520, 56, 46, ribbon=LEMON) + pl.cake_box(850, 520, 50, 40)
            + pl.cake_box(-170, 760, 64, 52, ribbon=LEMON) + pl.cake_box(810, 760, 64, 52, ribbon=SKY)
            + shelf(-640, 560) + shelf(1130, 560) + shelf(-640, 780) + shelf(1130, 780)
            + pl.cake_box(-600, 560, 56, 46, ribbon=SKY) + pl.cake_box(-530, 560, 50, 40, ribbon=LEMON)
            + pl.cake_box(1160, 560, 60, 48) + pl.cake_box(1230, 560, 48, 40, ribbon=SKY)
            + pl.cake_box(-580, 780, 64, 52) + pl.cake_box(1190, 780, 64, 52, ribbon=LEMON)
            + _hearts(18, 8, -200, 400, (PINK_L, LEMON)))


def bride(d):
    # the chapel: the blush wall, falling petals, the pink floor from 0.8 and flower stands
    fy = H * 0.8
    return (mk.band("#fdf0f4", -240, fy) + beside_copies(pl.petals(PIC, 26, 19))
            + pl.flower_stand(-170, fy, 1.3, (PINK_L, WHITE, PINK)) + pl.flower_stand(810, fy, 1.3, (WHITE, PINK_L, LEMON))
            + pl.flower_stand(-600, fy, 1.3, (WHITE, PINK_L, LEMON)) + pl.flower_stand(1240, fy, 1.3, (PINK_L, WHITE, PINK))
            + mk.band(PINK_L, fy, Y1) + floor_line(fy))


def football(d):
    # the night match: the sky, the floodlights' beams, the crowded stands and the banded pitch
    y0, y1 = H * 0.14, H * 0.46
    bands = "".join(rect(X0, y1 + i * 40, X1 - X0, 40, 0, fill="#a3dcb0", stroke=None) for i in range(0, 8, 2))
    return (mk.sky(d, "#2e3f63", "#5a6f9e", 0, H) + pl.beams(PIC, (0.1, 0.9), col=WHITE, op=0.2)
            + beams_up((0.1, 0.9), WHITE, 0.2, floodlight) + beside_copies(pl.beams(PIC, (0.5,), col=WHITE, op=0.2))
            + beams_up((-0.5, 1.5), WHITE, 0.2, floodlight)
            + mk.band("#cfd6e4", y0, y1) + crowd(y0, y1, (CORAL, LEMON, WHITE))
            + mk.band("#8fd3a0", y1, Y1) + bands + floor_line(y1))


def crowd(y0, y1, cols):
    """The stands' crowd as the place seats it (four rows, a seat every 640 / 13, every other
    row half a seat on), its colours running on in the same order beyond the stage."""
    parts = []
    for r in range(4):
        yy = y0 + (r + 0.6) * (y1 - y0) / 4
        for i in range(-21, 35):
            x = W * (i + (0.5 if r % 2 else 0)) / 13.0
            if not 8 < x < W - 8:   # the seats cut by the stage's edge too
                parts.append(circle(x, yy, 8, fill=cols[(i + r) % len(cols)], stroke=None))
    return "".join(parts)


def adventurer(d):
    # the mountains: the morning sky, the peaks (as the place draws them), the meadow, the path
    hill_y = H * 0.74
    return (mk.sky(d, "#ffd9a8", SKY_L, 0, H) + cloud(-160, -60, 130) + cloud(820, 120, 110)
            + pl.mountains(PIC, 0.66)
            # the meadow's curve leaves the stage at (0, 0.74) rising 0.45 a unit and at its
            # right going down 0.18 a unit: each side gets a curve of its own from there
            + path(f"M{X0 - 10},{hill_y + 30} Q-160,{hill_y + 72} 0,{hill_y} L10,{hill_y - 4.5} V{Y1} H{X0 - 10}Z",
                   fill="#cfe6a8", sw=pl.BG_SW)
            + path(f"M640,{hill_y - 17.28} Q800,{hill_y + 11.5} {X1},{hill_y - 20} L{X1 + 10},{hill_y - 20} V{Y1} H630 V{hill_y - 17.28}Z",
                   fill="#cfe6a8", sw=pl.BG_SW)
            + mk.band("#cfe6a8", H, Y1) + mk.band("#e6d3a8", H * 0.9, Y1)
            + pl.flag_pole(820, H * 0.5, H * 0.74, col=SKY) + cloud(-600, 140, 120) + cloud(1250, -20, 130))


def cafe(d):
    # the cafe: the warm wall, the counter with its cups, the boards' lines every quarter
    fy = H * 0.76
    step = (H - fy) / 4
    boards = "".join(line(X0, fy + step * i, X1, fy + step * i, stroke="#d4b084", sw=2) for i in range(1, 9))
    return (mk.band("#f3e3cc", -240, fy) + mk.band("#c9a07a", fy, Y1) + floor_line(fy) + boards
            + beside_copies(pl.cups_counter(PIC, H * 0.66))
            + rect(-110, H * 0.56, 238, 10, fill="#b98a5e", sw=2)
            + "".join(line(x, -240, x, 0, sw=2) + pl.hanging_lamp(x, 0, l)
                      for x, l in ((-160, 40), (800, 70), (-560, 60), (1220, 40))))


def author(d):
    # her studio: the lavender wall, the boards from 0.72, her long table across the front
    fy, ty = H * 0.72, H * 0.8
    return (mk.band(LAV, -240, fy) + mk.band("#d9c6a0", fy, Y1) + floor_line(fy)
            + rect(X0 - 10, ty, X1 - X0 + 20, 18, fill="#d9b477", sw=pl.BG_SW)
            + rect(X0 - 10, ty + 18, X1 - X0 + 20, Y1, fill="#c9985e", sw=pl.BG_SW)
            + mk.frame_on_wall(-230, 300, 120, 96, SKY_L) + mk.frame_on_wall(750, 260, 110, 130, PINK_L)
            + mk.frame_on_wall(-640, 260, 110, 130, LEMON) + mk.frame_on_wall(1170, 320, 130, 100, MINT))


def astronaut(d):
    # space: the deep blue, the stars, the home planet that runs off the left edge
    return (mk.band("#1f2446", -240, Y1) + mk.night_stars(24, 60, -230, 1190)
            + pl.earth(W * 0.08, H * 0.5, W * 0.2) + pl.planet(820, 1080, 50)
            + circle(-200, -120, 14, fill=LAV, sw=pl.BG_SW) + pl.planet(-560, 300, 36) + circle(1240, 380, 18, fill=PINK_L, sw=pl.BG_SW))


def scientist(d):
    # the laboratory: pale tiles with sky lines every 60, the flask bench across the front
    lines = "".join(rect(x, -240, 2, H * 0.7 + 240, fill=SKY_L, stroke=None) for x in range(X0 - X0 % 60, X1, 60) if not 0 <= x <= W)
    return (mk.band("#eef6fb", -240, Y1) + lines
            + beside_copies(pl.flasks_row(PIC, H * 0.72))
            + rect(-110, H * 0.6, 238, 12, fill="#cfd6e4", sw=2))


# --- the menus ---------------------------------------------------------------------------------
def polka(base, step, r):
    """The menus' polka wall (rows every step from step / 2, every other row shifted)."""
    return mk.band(base, -240, Y1) + "".join(
        circle(x, y, r, fill=WHITE, stroke=None, extra='opacity="0.6"')
        for x, y in mk.lattice(step // 2, step, step // 2, Y1))


def album(d):
    # the album: the lavender polka wall, its pale header strip running up, the darker foot
    header = (rect(X0, Y0, X1 - X0, 110 - Y0, 0, fill=mix(LAV, WHITE, 0.5), stroke=None) + line(X0, 110, X1, 110, sw=3)
              + "".join(rect(k, 100, 20, 10, 0, fill=PINK_L, stroke=None) for k in range(X0, X1, 40) if not 0 <= k < W))
    return (polka(LAV, 64, 7) + header + _hearts(21, 16, 160, 820)
            + "".join(star(x, y, 16, fill=c) for x, y, c in ((-120, 400, LEMON), (800, 650, SKY_L),
                                                               (-560, 620, SKY_L), (1200, 360, LEMON)))
            + mk.band(mix(LAV, OUT, 0.08), 860, Y1))


def settings(d):
    # the settings: the mint polka wall, gears in the margins, the darker foot
    return (polka(MINT, 56, 6) + sparkle(-150, 200, 12) + sparkle(800, 300, 10)
            + sparkle(-580, 520, 11) + sparkle(1220, 640, 12)
            + mk.band(darken(MINT, 0.05), 860, Y1))


def _glow(d):
    """The white glow behind the stage's middle, taller than wide (the title's and the
    `ending` screen's): the id of its gradient."""
    gid = d.uid("m")
    d.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="320" cy="288" r="384" '
                  f'gradientTransform="translate(320 288) scale(1 1.5) translate(-320 -288)">'
                  f'<stop offset="0" stop-color="{WHITE}" stop-opacity="0.7"/>'
                  f'<stop offset="1" stop-color="{WHITE}" stop-opacity="0"/></radialGradient>')
    return gid


def thanks(d):
    # the `ending` screen: the peach-to-pink light with its rays, the bunting, the pink meadow
    gid = _glow(d)
    colours = [PINK_L, LEMON, SKY_L, MINT, "#ffd0b5"]
    meadow = mk.quad_run_on((-10, 712), (320, 670), (650, 712), -0.5, 1.5,
                            [(-640, 760), (X0 - 20, 745)], [(1280, 760), (X1 + 20, 745)])
    return (mk.sky(d, "#ffe9cf", PINK_L, 0, H) + mk.rays(320, 300, 20, 1500, WHITE, "#ffe9cf")
            + mk.band(f"url(#{gid})", -240, Y1)
            + bd.bunting(40, colours, sag=24, x0=X0, x1=-10) + bd.bunting(40, colours, sag=24, x0=650, x1=X1)
            + _hearts(44, 16, 100, 640, (PINK, PINK_L, "#ffd0b5")) + mk.sparkles(45, 12, -220, 640, (WHITE,))
            + path(mk.filled_below(meadow), fill=mix(PINK_L, WHITE, 0.3), sw=3)
            + bd.flower(-120, 760, 1.1, PINK) + bd.flower(780, 770, 1.1, LEMON, CORAL)
            + bd.flower(-560, 800, 1.0, SKY_L) + bd.flower(1210, 790, 1.1, PINK))


def title(d):
    # the title: the sky from pale blue to pink with its rays and glow, the two green hills
    # (their curves run on), the meadow's foot
    gid = _glow(d)
    sky_g = mk.vgrad(d, [(0, "#cfeafc"), (0.55, "#fff3f7"), (1, PINK_L)], 0, H)
    back = mk.smooth_chain((0, 700), (120, 610), [(260, 670), (520, 640), (700, 690)],
                           [(-330, 680), (-620, 650), (X0 - 20, 690)], [(1000, 650), (1280, 700), (X1 + 20, 660)])
    front = mk.smooth_chain((-20, 730), (180, 660), [(360, 720), (680, 700)],
                            [(-340, 770), (-660, 740), (X0 - 20, 770)], [(990, 700), (1300, 750), (X1 + 20, 720)])
    return (mk.band("#cfeafc", Y0, 0) + mk.band(sky_g, 0, H) + mk.rays(320, 300, 24, 1500, WHITE, "#e4f3fd")
            + mk.band(f"url(#{gid})", Y0, Y1) + mk.sparkles(8, 22, Y0 + 20, 480)
            + cloud(-170, 200, 150) + cloud(820, 120, 130) + cloud(-120, 520, 160) + cloud(800, 560, 140)
            + cloud(-600, 80, 140) + cloud(-560, 430, 120) + cloud(1240, 260, 150) + cloud(1190, 520, 120)
            + path(mk.filled_below(back), fill="#c2e8b4", sw=3) + path(mk.filled_below(front), fill="#d7f0c6", sw=3)
            + mk.band("#c2e8b4", 860, Y1)
            + bd.flower(-150, 780, 1.1, SKY_L) + bd.flower(-70, 800, 0.9, PINK)
            + bd.flower(760, 790, 1.0, LEMON, CORAL) + bd.flower(850, 770, 1.1, PINK)
            + bd.flower(-580, 800, 1.0, LEMON, CORAL) + bd.flower(-480, 830, 0.9, SKY_L) + bd.flower(1180, 810, 1.1, SKY_L))


def levelup(d):
    # the growth screen's level-up: the lemon-to-pink light, its rays from her, the white glow
    gid = d.uid("m")
    d.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="320" cy="422.4" r="384" '
                  f'gradientTransform="translate(320 422.4) scale(1 1.5) translate(-320 -422.4)">'
                  f'<stop offset="0" stop-color="{WHITE}" stop-opacity="0.85"/>'
                  f'<stop offset="0.35" stop-color="{WHITE}" stop-opacity="0.2"/>'
                  f'<stop offset="1" stop-color="{PINK_L}" stop-opacity="0"/></radialGradient>')
    return (mk.sky(d, LEMON, PINK_L, 0, H) + mk.rays(320, 420, 24, 1500, WHITE, LEMON, rot=-90)
            + mk.band(f"url(#{gid})", Y0, Y1) + mk.sparkles(7, 26, Y0 + 20, Y1 - 20, (WHITE, LEMON, PINK_L))
            + mk.band(PINK_L, 860, Y1, extra='opacity="0.6"'))


PLANES = {"title": title, "levelup": levelup, "end1": idol, "end2": pastry, "end3": bride, "end4": football, "end5": adventurer,
          "end6": cafe, "end7": author, "end8": astronaut, "end9": scientist,
          "album": album, "setup": settings, "ending": thanks}


# --- the ending stills' light --------------------------------------------------------------------
def _stage_units(defs):
    """The stills' gradients (drawn over the stage's box) over the whole plane: the same
    gradients in stage coordinates, so the light and its vignette run on past the edges."""
    return re.sub(r"<(linear|radial)Gradient ", r'<\1Gradient gradientUnits="userSpaceOnUse" '
                  r'gradientTransform="matrix(640 0 0 960 0 0)" ', defs)


def _still_beams(e):
    """The still's beams (36 wide at the stage's top, 380 at her box's foot, towards her)
    run on up to where their sides meet, at their brightest."""
    lt = stills.LIGHTS[e]
    cx = W / 2.0 + W * pl.scene(16 + e, PIC, 1.0)[3]["dx"] * 0.6
    up = 36 * stills.BOTTOM / (380 - 36)
    return "".join(poly([(W * bx - 18, 0), (W * bx + 18, 0), (W * bx - (cx - W * bx) * up / stills.BOTTOM, -up)],
                        fill=lt.key, stroke=None, extra='opacity="0.55" style="mix-blend-mode:screen"')
                   for bx in lt.beams)


def _still_props(e):
    """The things she holds or stands with on the still (her ship's flame), where they run
    past the stage's edge: drawn as the still draws them, about her box."""
    sw = 3.2 / stills.SCALE
    _, back, front, opt = pl.scene(16 + e, pl.Pic(W, H, "mgp"), sw)
    cx = W / 2.0 + W * opt["dx"] * 0.6
    return (f'<g transform="translate({f(cx)} {stills.BOTTOM}) scale({stills.SCALE}) translate(-90 -240)">'
            f'{back}{front}</g>')


def lit(e, plane):
    """The plane of ending e's place under the light of its still: the glow from the light's
    side, the shade towards the far side and the vignette, as the still lays them over."""
    def draw(d):
        key = d.uid("st")
        d.defs.append(_stage_units(stills._grad_defs(key, stills.LIGHTS[e])))
        return (plane(d) + mk.band(f"url(#{key}_glow)", Y0, Y1) + _still_beams(e) + _still_props(e)
                + mk.band(f"url(#{key}_shade)", Y0, Y1, extra='style="mix-blend-mode:multiply"')
                + mk.band(f"url(#{key}_vig)", Y0, Y1))
    return draw


PLANES.update({f"still{e}": lit(e, PLANES[f"end{e}"]) for e in range(1, 10)})
