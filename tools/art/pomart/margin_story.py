"""The margins of the story scenes and the epilogue: each backdrop's own wall, floor, sky and
ground run on beyond the stage (its layers as `backdrops` draws them, in the same colours and
on the same lattice), with a few things of the same place set in the margins. Each function
returns the plane (see `margin_kit`) for one backdrop."""
import random

from .palette import BOX, BOX_SH, CORAL, CORAL_L, CREAM, LAV, LEMON, MINT, NAVY, OUT, PINK, PINK_L, SKY, SKY_L, TAPE, WHITE
from .ui_svg import circle, cloud, darken, ellipse, line, mix, path, poly, rect
from . import backdrops as bd
from . import margin_kit as mk
from .margin_kit import X0, X1, Y0, Y1


def _room_things(seed, floor_y, tint, plant=True):
    """A framed picture on each side wall and a pot plant on each side of the floor."""
    rnd = random.Random(seed)
    parts = [mk.frame_on_wall(-230, floor_y - 380 + rnd.randint(-20, 20), 120, 96, tint),
             mk.frame_on_wall(750, floor_y - 400 + rnd.randint(-20, 20), 110, 130, tint)]
    if plant:
        parts += [bd.plant(-150, floor_y + 80, 0.9), bd.plant(800, floor_y + 90, 0.9, pot=SKY_L)]
    # farther out, for a landscape phone: a second picture on each wall, a stool and a plant
    parts += [mk.frame_on_wall(-640, floor_y - 420 + rnd.randint(-20, 20), 130, 110, tint),
              mk.frame_on_wall(1170, floor_y - 390 + rnd.randint(-20, 20), 120, 96, tint)]
    if plant:
        parts += [bd.plant(-500, floor_y + 110, 1.0, pot=SKY_L), bd.plant(1280, floor_y + 100, 1.0)]
    return "".join(parts)


def _clouds(seed, n, y0, y1, fill=WHITE, opacity=0.9):
    rnd = random.Random(seed)
    parts = []
    while len(parts) < n:
        x, y, s = mk.beside(rnd, 90), rnd.uniform(y0, y1), rnd.uniform(100, 150)
        if mk.off_stage(x, y, s * 0.6) or y < -40:
            parts.append(cloud(x, y, s, fill=fill, opacity=opacity))
    return "".join(parts)


def room_scene(wall_c, pattern, floor_c, calm_c, seed, floor_y=600, opacity=0.55, tint=PINK_L):
    """A story room's plane: the wall with its pattern, the boards, the calm wash at the foot."""
    return lambda d: (mk.room(wall_c, pattern, floor_c, floor_y) + _room_things(seed, floor_y, tint)
                      + mk.calm(d, calm_c, opacity=opacity))


def pa1(d):
    # the playground: sky to 620, the grass from 560, the running track's curve
    grass = mk.smooth_chain((0, 560), (160, 530), [(320, 554), (640, 546)],
                            [(-330, 546), (-660, 552), (X0 - 20, 548)], [(970, 554), (1290, 548), (X1 + 20, 552)])
    track = mk.quad_d((-20, 720), (320, 640), (660, 720), -1.25, 2.25)
    # the dashes keep the backdrop's step: the run-on stretch before its start is skipped
    dash = -mk.quad_len((-20, 720), (320, 640), (660, 720), -1.25, 0.0) % 32
    return (mk.sky(d, "#bfe3fb", "#fff6e0", 0, 620) + _clouds(1, 4, -200, 300)
            + bd.tree(-180, 560, 1.0) + bd.tree(820, 550, 0.9, blossom=PINK_L)
            + bd.tree(-560, 552, 0.85, blossom=PINK_L) + bd.tree(-700, 556, 1.05) + bd.tree(1220, 552, 1.0)
            + path(mk.filled_below(grass), fill="#b7e3a6", stroke=None)
            + mk.band("#cdeeb9", 580, Y1)
            + path(track, stroke="#f5cfa8", sw=70) + path(track, stroke=WHITE, sw=3, extra=f'stroke-dasharray="18 14" stroke-dashoffset="{dash:.1f}"')
            + mk.calm(d, "#dff3cf"))


def co1(d):
    # the town at night: the navy sky, its stars, the dark hill and the street
    hill = mk.smooth_chain((-10, 620), (160, 560), [(330, 600), (660, 580)],
                           [(-340, 640), (-660, 600), (X0 - 20, 630)], [(990, 560), (1300, 600), (X1 + 20, 570)])
    return (mk.sky(d, "#2c3b63", NAVY, 0, 960) + mk.night_stars(11, 40, -230, 620)
            + bd.moon(-150, -120, 36)
            + bd.house(-250, 650, 130, 110, "#6a7fa8", "#34466a", lit=True)
            + bd.house(780, 640, 140, 120, "#6a7fa8", "#34466a", lit=True)
            + bd.house(-620, 640, 150, 130, "#6a7fa8", "#34466a", lit=True)
            + bd.house(1150, 630, 130, 110, "#6a7fa8", "#34466a")
            + path(mk.filled_below(hill), fill="#3a4d75", sw=3)
            + mk.band("#52688f", 680, Y1) + mk.calm(d, "#5a6f96", opacity=0.4))


def pa2(d):
    # the football ground: sky to 560, the striped pitch from 440, the white line at 620
    stripes = "".join(rect(X0, 440 + k * 90, X1 - X0, 45, 0, fill="#a9dd98", stroke=None)
                      for k in range(9))
    return (mk.sky(d, "#a9dcfb", "#e8f7ff", 0, 560) + _clouds(2, 4, -200, 300)
            + bd.tree(-200, 470, 0.9) + bd.tree(830, 480, 0.8) + bd.tree(-560, 475, 0.85) + bd.tree(1180, 470, 0.9)
            + bd.tree(40, 480, 0.8) + bd.tree(600, 470, 0.9)
            + rect(X0 - 10, 440, X1 - X0 + 20, Y1 - 430, 0, fill="#b8e6a6", sw=3) + stripes
            + line(X0, 620, X1, 620, stroke=WHITE, sw=6) + bd.ball(-120, 700, 20)
            + mk.calm(d, "#c7ebb6", opacity=0.4))


def cu3(d):
    # the summer festival: the dusk sky, lanterns on their string, the trodden ground from 640
    lanterns = []
    for k in range(-4, 11):
        x = 40 + k * 93
        if 0 <= x <= 640:
            continue
        y = 330 + 30 * (1 - ((x - 320) / 320) ** 2)
        lanterns.append(bd.lantern(x, y + 28, 0.9, [CORAL_L, PINK_L, LEMON][k % 3]))
    return (mk.sky(d, "#55558f", "#f5a9b8", 0, 640) + mk.night_stars(21, 18, -230, 260)
            + bd.stall(-300, 380, 200, 260, CORAL) + bd.stall(740, 380, 200, 260, PINK)
            + bd.stall(-720, 390, 220, 250, PINK) + bd.stall(1140, 390, 220, 250, CORAL)
            + "".join(path(mk.quad_d((x0, 300), ((x0 + x1) / 2, 350), (x1, 300), 0, 1), stroke=OUT, sw=2)
                      + "".join(bd.lantern(x0 + (x1 - x0) * t, 300 + 100 * t * (1 - t) + 28, 0.9, [CORAL_L, PINK_L, LEMON][i % 3])
                                for i, t in enumerate((0.2, 0.4, 0.6, 0.8)))
                      for x0, x1 in ((X0, -340), (980, X1)))
            + path(mk.quad_d((0, 330), (320, 390), (640, 330), -0.5, 1.5), stroke=OUT, sw=2) + "".join(lanterns)
            + rect(X0 - 10, 640, X1 - X0 + 20, Y1 - 630, 0, fill="#e9c8b8", sw=3)
            + mk.calm(d, "#f2d6ca", opacity=0.4))


def pa3(d):
    # the mountain path: sky to 620, far peaks, the green slope, the trail widening to the viewer
    slope = mk.smooth_chain((-10, 590), (200, 520), [(420, 580), (660, 560)],
                            [(-340, 560), (-640, 600), (X0 - 20, 570)], [(990, 600), (1260, 560), (X1 + 20, 590)])
    trail = "M184.7,960 L68,1210 H572 L455.3,960 Z"   # its sides run on along their tangents
    return (mk.sky(d, "#a8ddfb", "#fff7e6", 0, 620) + _clouds(3, 4, -200, 300)
            + bd.mountains(620) + poly([(-330, 620), (-200, 420), (-60, 620)], fill=mix(LAV, WHITE, 0.3))
            + poly([(700, 620), (850, 380), (990, 620)], fill=LAV)
            + poly([(810, 444), (850, 380), (890, 444), (870, 452), (850, 436), (830, 452)], fill=WHITE)
            + poly([(-820, 620), (-600, 360), (-380, 620)], fill=LAV)
            + poly([(-640, 407), (-600, 360), (-560, 407), (-580, 415), (-600, 400), (-620, 415)], fill=WHITE)
            + poly([(940, 620), (1180, 330), (1460, 620)], fill=mix(LAV, WHITE, 0.3))
            + poly([(1140, 378), (1180, 330), (1220, 378), (1200, 386), (1180, 370), (1160, 386)], fill=WHITE)
            + path(mk.filled_below(slope), fill="#c9e7d0", sw=3)
            + path(trail, fill="#f2d7a8", stroke=None)
            + line(184.7, 960, 68, 1210, sw=3) + line(455.3, 960, 572, 1210, sw=3)
            + bd.tree(-200, 700, 0.8) + bd.tree(830, 680, 0.75) + bd.tree(-560, 690, 0.85) + bd.tree(1210, 700, 0.8)
            + bd.flower(-100, 760, 1.0, PINK) + bd.flower(760, 780, 1.0, LEMON, "#ff8a5c")
            + mk.calm(d, "#d8f0c8"))


def co3(d):
    # the back yard: sky to 600, the lawn from 560, the shed that runs off the left edge
    return (mk.sky(d, "#8fcdf6", "#eaf7ff", 0, 600) + _clouds(4, 4, -200, 300)
            + rect(X0 - 10, 560, X1 - X0 + 20, Y1 - 550, 0, fill="#cfe9c2", sw=3)
            + rect(-150, 420, 410, 140, 0, fill="#b9cbe0", sw=3)
            + rect(-120, 450, 90, 70, 4, fill=SKY_L, sw=3) + line(-75, 450, -75, 520, sw=2)
            + bd.tree(800, 560, 0.9) + bd.flower(880, 640, 0.9, PINK)
            + bd.tree(-520, 560, 1.0) + bd.tree(1200, 560, 0.85, blossom=PINK_L)
            + bd.flower(-640, 660, 0.9, LEMON, CORAL) + bd.flower(1060, 700, 1.0, PINK)
            + mk.calm(d, "#dff1d6"))


def cu4(d):
    # the party room: dotted wall, bunting run on to both side walls, balloons
    colours = [PINK, LEMON, SKY_L, MINT, LAV]
    return (mk.room("#fff0f4", "dots", "#f3dcc8") + _room_things(14, 600, PINK_L)
            + bd.bunting(130, colours, sag=30, x0=X0, x1=-10) + bd.bunting(130, colours, sag=30, x0=650, x1=X1)
            + "".join(ellipse(x, y, 34, 42, fill=c) + path(f"M{x},{y + 42} q-10,40 6,80", stroke=OUT, sw=2)
                      for x, y, c in ((-180, 300, LEMON), (-90, 360, SKY), (760, 320, PINK), (870, 270, MINT),
                                        (-600, 280, PINK), (-500, 340, MINT), (1160, 300, LEMON), (1260, 350, SKY)))
            + mk.calm(d, "#fbe8ec"))


def pa4(d):
    # the stadium: the sky, the stands and their crowd from 200 to 440, the pitch's bands
    rnd = random.Random(9)
    crowd = []
    for y in range(220, 430, 28):
        for x in range(10 - 26 * 38, X1, 26):   # the backdrop's columns (every 26 from 10)
            c = rnd.choice([CORAL_L, PINK_L, SKY_L, LEMON, WHITE])
            if not 0 <= x <= 640:
                crowd.append(circle(x, y, 9, fill=c, stroke=None))
    bands = "".join(rect(k * 110, 440, 55, Y1 - 440, 0, fill="#a4da8f", stroke=None)
                    for k in range(-9, 16) if not 0 <= k <= 5)
    return (mk.sky(d, "#ffd9b8", "#fff5e8", 0, 420) + _clouds(5, 3, -200, 120)
            + rect(X0 - 10, 200, X1 - X0 + 20, 240, 0, fill="#b9c8de", sw=3) + "".join(crowd)
            + rect(X0 - 10, 440, X1 - X0 + 20, Y1 - 430, 0, fill="#b3e39f", sw=3) + bands
            + line(X0, 640, X1, 640, stroke=WHITE, sw=6)
            + mk.calm(d, "#c4eab3", opacity=0.4))


def pa5(d):
    # the evening hills: the sunset sky, the far hill with its train line, the near hill
    far = mk.smooth_chain((-10, 500), (160, 470), [(330, 500), (660, 480)],
                          [(-340, 480), (-640, 505), (X0 - 20, 485)], [(990, 500), (1280, 470), (X1 + 20, 495)])
    # the near hill: its first curve run on to the left; to the right a curve of its own from
    # where the backdrop's second curve leaves the stage (640, 632.9, going down 0.254 a unit)
    near_left = mk.smooth_chain((-10, 620), (240, 520), [], [(-340, 660), (-660, 640), (X0 - 20, 660)], (520, 600))
    near_right = f"M640,632.9 Q760,663.3 990,612 T1260,590 T{X1 + 20},620 V1200 H630 V632.9Z"
    return (mk.sky(d, "#ff9f7a", "#ffe6b8", 0, 600) + bd.sunburst_glow(d, 460, 430, 200, LEMON)
            + _clouds(6, 4, -200, 300, fill="#ffd9c4")
            + path(far + f" V560 H{X0 - 20}Z", fill="#d48d92", sw=3)
            + line(X0, 530 + 15 * (X0 + 10) / -660, X1, 515 - 15 * (X1 - 650) / 660, sw=3)
            + path(mk.filled_below(near_left), fill="#f0b48d", sw=3) + path(near_right, fill="#f0b48d", sw=3) + mk.band("#f0b48d", 700, Y1)
            + bd.tree(-160, 690, 0.8, leaf="#e9a77a") + bd.tree(820, 680, 0.7, leaf="#e9a77a")
            + bd.tree(-580, 700, 0.9, leaf="#e9a77a") + bd.tree(1190, 690, 0.8, leaf="#e9a77a")
            + mk.calm(d, "#f3c29e", opacity=0.4))


def co5(d):
    # the rooftop at night: the deep sky and its stars, the milky way, the roof's slopes
    eave = 560 + (320 - X0) * 60 / 330   # the roof's slopes (60 down over 330) run on to the plane's sides
    roof = f"M{X0},{eave:.1f} L320,560 L{X1},{eave:.1f} V{Y1} H{X0}Z"
    gid = d.clip(path(roof))
    rows = "".join(line(X0, 630 + k * 40, X1, 630 + k * 40, stroke=darken("#7b6f9a", 0.15), sw=3)
                   for k in range(0, 15))
    return (mk.sky(d, "#1f2a4a", NAVY, 0, 960) + mk.night_stars(41, 50, -230, 560)
            + path(mk.quad_d((-10, 260), (320, 160), (660, 300), -1.2, 2.2), stroke=LAV, sw=60, extra='opacity="0.18"')
            + path(roof, fill="#7b6f9a") + f'<g clip-path="{gid}">{rows}</g>'
            + path(roof, fill=None, sw=3)
            + mk.calm(d, "#6c6593", opacity=0.35))


def opening(d):
    # the street after the rain: the evening sky to 620, the wet street from 600 with its
    # puddles, houses across the street on either side, the drizzle, the calm wash at the foot
    return (mk.sky(d, "#ffc9a8", "#dccff5", 0, 620) + _clouds(8, 4, -200, 300, fill="#f4e6f5")
            + "".join(f'<g transform="translate({dx} {dy})">{bd.rain_lines(5 + dx + dy, 16, 20, 400)}</g>'
                      for dx in (-1280, -640, 0, 640, 1280) for dy in (0, -240) if (dx, dy) != (0, 0))
            + bd.house(-280, 620, 200, 180, "#f3dccb", "#b9a0c8") + bd.house(700, 620, 210, 200, "#f8e6d4", "#c98a7a")
            + bd.house(-560, 620, 220, 210, "#f8e6d4", "#c98a7a") + bd.house(-780, 620, 180, 170, "#e9e0f0", "#9fb0d0")
            + bd.house(960, 620, 200, 180, "#e9e0f0", "#9fb0d0") + bd.house(1210, 620, 220, 200, "#f3dccb", "#b9a0c8")
            + rect(X0 - 10, 600, X1 - X0 + 20, Y1 - 590, 0, fill="#cbbfc7", sw=3)
            + ellipse(-160, 760, 110, 20, fill=SKY_L, stroke=None, extra='opacity="0.8"')
            + ellipse(820, 880, 90, 16, fill=SKY_L, stroke=None, extra='opacity="0.7"')
            + ellipse(-560, 860, 120, 20, fill=SKY_L, stroke=None, extra='opacity="0.75"')
            + ellipse(1200, 780, 100, 18, fill=SKY_L, stroke=None, extra='opacity="0.8"')
            + mk.calm(d, "#d7cdd3", opacity=0.4))


def lid(d):
    # the opening's first moments, inside her box: the closed flaps fill the stage and the
    # box's walls stand around them in shade, the tape across the flaps running on over them
    wall_c = darken(BOX, 0.12)
    rnd = random.Random(6)
    creases = "".join(line(x, y, x + 90, y + rnd.uniform(-6, 6), stroke=BOX_SH, sw=3)
                      for x, y in ((-250, -160), (-230, 220), (-260, 700), (-210, 1080),
                                   (700, -120), (740, 300), (690, 760), (730, 1120),
                                   (-650, 80), (-600, 520), (1100, 140), (1180, 620)))
    return (mk.band(wall_c, Y0, Y1) + creases
            + rect(X0, 420, X1 - X0, 120, 0, fill=TAPE, stroke=None, extra='opacity="0.9"')
            + mk.band(OUT, Y0, Y1, extra='opacity="0.08"'))


def epilogue(d):
    # her room in the morning: the cream dotted wall, the boards, the warm wash
    return (mk.room("#fff4e2", "dots", "#f0d3ae") + _room_things(17, 600, LEMON)
            + mk.calm(d, "#fff2dc"))


PLANES = {
    "def": room_scene("#fdeede", "dots", "#f0d3ae", CREAM, 1, tint=MINT),
    "cu1": room_scene("#ffe3ee", "hearts", "#f6dcc6", PINK_L, 2, tint=SKY_L),
    "pa1": pa1, "co1": co1,
    "cu2": room_scene("#fff1e0", "stripes", "#f3d9c2", "#fdeee4", 5, tint=MINT),
    "pa2": pa2,
    "co2": room_scene("#e4f1fb", "stars", "#e6d4bd", "#eef5fb", 7, tint=SKY_L),
    "cu3": cu3, "pa3": pa3, "co3": co3, "cu4": cu4, "pa4": pa4,
    "co4": room_scene("#2f3f66", None, "#8a7f95", "#6f7190", 13, floor_y=610, opacity=0.4, tint="#5e8493"),
    "cu5": room_scene("#efdff5", "hearts", "#dccbd8", "#eadbea", 14, tint=LAV),
    "pa5": pa5, "co5": co5, "epi": epilogue, "op": opening, "lid": lid,
}
