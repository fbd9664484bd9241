"""Album pictures, album icons and the ending detail pages, framed from the places
(places.py) and, for her nine futures, from the ending stills (stills.py)."""
from .palette import (BOX, BOX_SH, CORAL, CORAL_L, CREAM, LAV, LEMON, MINT, OUT, PINK, PINK_L, SKY,
    SKY_L, TAPE, TEXT, WHITE)
from .chara_svg import (circle, ellipse, g, heart, n, path, poly, rect, sparkle, star, stroke_group,
    svg_doc, text, write)
from .girl import BOX_TOP, frame_geo, girl, girl_parts
from .looks import ENDINGS, direction, look
from .paths import svg_root
from . import stills
from .places import Pic, compose, stars


# ---------------------------------------------------------------- album pictures

FRAME_COL = {"cu": PINK_L, "pa": CORAL_L, "co": SKY_L, None: LEMON}


def frame_col(N):
    if N == 1:
        return CREAM
    return FRAME_COL[direction(N)]


def album_picture(N):
    W, H = 520, 640
    iw, ih, ix, iy = 480, 560, 20, 20
    if N > 16:
        body, defs = end_album_body(N - 16, iw, ih, "m%d" % N)
    else:
        body, defs = compose(N, iw, ih, "m%d" % N, 1.75, ih - 30)
    clip = '<clipPath id="m%d_clip"><rect x="0" y="0" width="%d" height="%d" rx="16"/></clipPath>' % (N, iw, ih)
    col = frame_col(N)
    deco = []
    # little marks along the bottom of the frame
    mark = {"cu": lambda x, y: heart(x, y, 7, fill=PINK, sw=2), "pa": lambda x, y: star(x, y, 9, fill=CORAL, sw=2),
            "co": lambda x, y: sparkle(x, y, 9, fill=SKY, sw=2)}.get(direction(N), lambda x, y: star(x, y, 9, fill=LEMON, sw=2))
    for x in (W / 2 - 40, W / 2, W / 2 + 40):
        deco.append(mark(x, H - 30 + 9))
    pic = g(rect(1.5, 1.5, W - 3, H - 3, fill=col, rx=24, stroke=OUT, stroke_width=3),
            rect(8, 8, W - 16, H - 16, fill="none", rx=18, stroke=WHITE, stroke_width=3, stroke_dasharray="2 8"),
            g(g(body, clip_path="url(#m%d_clip)" % N), rect(0, 0, iw, ih, rx=16, fill="none", stroke=OUT, stroke_width=3),
              transform="translate(%d %d)" % (ix, iy)),
            # tape on the corners
            rect(-26, -9, 52, 18, fill=TAPE, opacity=0.9, stroke=OUT, stroke_width=2, transform="translate(34 30) rotate(-35)"),
            rect(-26, -9, 52, 18, fill=TAPE, opacity=0.9, stroke=OUT, stroke_width=2, transform="translate(%d 30) rotate(35)" % (W - 34)),
            *deco)
    return svg_doc(W, H, pic, defs="".join(defs) + clip)


# ---------------------------------------------------------------- icons

ICON_BG = {"cu": PINK_L, "pa": CORAL_L, "co": SKY_L, None: LEMON}


def icon(N):
    S = 120
    lk = look(N)
    k = 0.8 * 46.0 / frame_geo(lk)["hr"]
    geo, hair_b, body, head_g = girl_parts(lk, sw=3.0 / k, bot=BOX_TOP + 40, broad=1.3)
    # head centre slightly above the middle of the icon
    tx = S / 2.0 - k * (geo["hx"] + 3)
    ty = S * 0.5 - k * geo["hy"] + 4
    face_g = g(hair_b, body, head_g, transform="translate(%s %s) scale(%s)" % (n(tx), n(ty), n(k)))
    bgc = CREAM if N == 1 else (END_COL[N - 16] if N > 16 else ICON_BG[direction(N)])
    clip = '<clipPath id="icon%d_clip"><circle cx="60" cy="60" r="54"/></clipPath>' % N
    pic = g(circle(60, 60, 54, fill=bgc),
            g(circle(60, 60, 54, fill=bgc), face_g, clip_path="url(#icon%d_clip)" % N),
            circle(60, 60, 54, fill="none", stroke=OUT, stroke_width=3),
            circle(60, 60, 49, fill="none", stroke=WHITE, stroke_width=2, stroke_dasharray="2 6"))
    return svg_doc(S, S, pic, anchor=(60, 60), defs=clip)


def icon_closed():
    # a closed cardboard box with a question mark
    box = g(circle(60, 60, 54, fill="#e9e2d8", stroke=OUT, stroke_width=3),
            circle(60, 60, 49, fill="none", stroke=WHITE, stroke_width=2, stroke_dasharray="2 6"),
            stroke_group(
                poly([(28, 54), (60, 44), (92, 54), (60, 64)], fill=BOX),
                poly([(28, 54), (60, 64), (60, 96), (28, 86)], fill=BOX),
                poly([(60, 64), (92, 54), (92, 86), (60, 96)], fill=BOX_SH),
                path("M44,49 L76,59", stroke=TAPE, stroke_width=7),
                path("M44,49 L76,59"), sw=3),
            path("M41,69 Q41,62 47,62 Q53,62 53,68 Q53,72 48,74 L48,78", stroke=OUT, stroke_width=3.2,
                 stroke_linecap="round", transform="skewY(17) translate(0 -12)"),
            circle(48, 84, 2, fill=OUT, transform="skewY(17) translate(0 -12)"))
    return svg_doc(120, 120, box, anchor=(60, 60))


# ---------------------------------------------------------------- detail pages

def card(W, H, col, title, body, defs):
    pic = g(rect(1.5, 1.5, W - 3, H - 3, fill=CREAM, rx=28, stroke=OUT, stroke_width=3),
            rect(10, 10, W - 20, H - 20, fill="none", rx=22, stroke=col, stroke_width=4),
            body,
            # title label
            rect(W / 2 - 190, 26, 380, 70, fill=col, rx=35, stroke=OUT, stroke_width=3),
            rect(W / 2 - 182, 32, 364, 20, fill=WHITE, rx=10, opacity=0.35),
            text(W / 2, 74, title, 34, fill=TEXT, weight=800),
            )
    return svg_doc(W, H, pic, defs=defs)


END_COL = {1: PINK_L, 2: PINK_L, 3: PINK_L, 4: CORAL_L, 5: CORAL_L, 6: MINT, 7: LAV, 8: SKY_L, 9: SKY_L}


def detail(e):
    """The ending's detail page: its title, the picture of her in that future, and the
    pale panel (x 56..504, y 508..720) where the game writes a few lines about it."""
    W, H = 560, 760
    iw, ih, ix, iy = 480, 380, 40, 112
    body, defs = end_album_body(e, iw, ih, "d%d" % e)
    clip = '<clipPath id="d%d_clip"><rect x="0" y="0" width="%d" height="%d" rx="18"/></clipPath>' % (e, iw, ih)
    ill = g(g(body, clip_path="url(#d%d_clip)" % e), rect(0, 0, iw, ih, rx=18, fill="none", stroke=OUT, stroke_width=3),
            transform="translate(%d %d)" % (ix, iy))
    notes = g(rect(40, 508, 480, 212, rx=18, fill=WHITE, opacity=0.9, stroke=END_COL[e], stroke_width=4),
              *[rect(64, 560 + 40 * k, 432, 2, fill=END_COL[e], opacity=0.6) for k in range(4)])
    marks = g(*[star(W / 2 + dx, H - 22, 7, fill=LEMON, sw=2) for dx in (-30, 0, 30)])
    return card(W, H, END_COL[e], "END %d %s" % (e, ENDINGS[e][0]), g(ill, notes, marks), "".join(defs) + clip)


def detail_bonus():
    W, H = 560, 760
    p = Pic(W, H, "bonus")
    bg = g(rect(40, 118, 480, 600, rx=18, fill=p.grad(LEMON, PINK_L), stroke=OUT, stroke_width=3),
           stars(Pic(480, 600, "x"), 26, 99, (0, 0, 1, 1), big=True).replace("<g>", '<g transform="translate(40 118)">', 1))
    # the base girl in her box in the middle
    s = 1.45
    cx, by = W / 2, 118 + 440
    her = g(ellipse(cx, by - 2, 70 * s, 9 * s, fill=OUT, opacity=0.12),
            g(girl(look(1), "a", 2, sw=3.2 / s), transform="translate(%s %s) scale(%s) translate(-90 -240)" % (n(cx), n(by), n(s))))
    # her nine futures in a ring around her (icons of looks 17..25)
    # cute futures on the left, then over the top, passion and cool on the right
    ring = [(100, 250, 1), (100, 362, 3), (100, 474, 2), (186, 166, 6), (280, 140, 7), (374, 166, 4),
            (460, 250, 5), (460, 362, 9), (460, 474, 8)]
    icons = []
    for x, y, e in ring:
        N = 16 + e
        inner = icon(N)
        # reuse the icon picture: strip the svg wrapper and place it
        body = inner[inner.index(">") + 1: inner.rindex("</svg>")].replace("icon%d_clip" % N, "b%d_clip" % N)
        icons.append(g(body, transform="translate(%s %s) scale(0.78) translate(-60 -60)" % (n(x), n(y))))
    thanks = g(rect(W / 2 - 150, 640, 300, 60, rx=30, fill=WHITE, stroke=OUT, stroke_width=3),
               text(W / 2, 683, "ありがとう！", 34, fill=CORAL, weight=800))
    body = g(bg, her, *icons, thanks)
    return card(W, H, LEMON, "BONUS みんなの未来", body, "".join(p.defs))


def end_album_body(e, iw, ih, key):
    """The ending picture at album size: its still, scaled to cover iw x ih and framed on
    her from the top of her head to her box."""
    k = max(iw / float(stills.W), ih / float(stills.H))
    top = stills.BOTTOM - 300 * stills.SCALE          # above her head, hats included
    y = -min(max(0.0, top * k), stills.H * k - ih)   # as high as keeps the frame full
    x = (iw - stills.W * k) / 2.0
    body, defs = stills.still_body(e, key)
    return g(body, transform="translate(%s %s) scale(%s)" % (n(x), n(y), n(k))), [defs]


def album(root=None):
    root = root or svg_root()
    for N in range(1, 26):
        write(root, "album/m%d" % N, album_picture(N))
        write(root, "album/icon_m%d" % N, icon(N))
    write(root, "album/icon_closed", icon_closed())
    for e in range(1, 10):
        write(root, "album/detail_%d" % e, detail(e))
    write(root, "album/detail_bonus", detail_bonus())


ALBUM_DESC = {
    1: "peeking out of her box in her room, surprised at how tall she got; rainbow in the window",
    2: "little Pomrin with her big ribbon, cheering, her box covered in heart stickers",
    3: "in the park after a tumble: plaster on her knee, sneaker laces undone",
    4: "night sky and moon, big round glasses and scarf, gazing at the stars",
    5: "kitchen, flour everywhere, a tray of wonky heart cookies",
    6: "running across the park field with the football, ponytail bouncing",
    7: "by the desk with gears and springs, screwdriver in hand, a clock to fix",
    8: "summer festival night: lanterns, fireworks, flower in her hair",
    9: "hiking: at the fork with a signpost, mountains behind",
    10: "cheering beside a bottle rocket with cardboard wings, goggles on",
    11: "offering a strawberry birthday cake, party bunting",
    12: "captain's armband on the stadium field at half-time, looking ahead",
    13: "late at night at the desk: a graph, a flattened cardboard box, desk lamp",
    14: "holding up the pink dress she sewed herself, night window",
    15: "sunset hill, a little train far away",
    16: "on the rooftop under a starry sky with a telescope",
    17: "idol on a stage with spotlights and the crowd's light sticks",
    18: "pastry chef in front of her cake shop: awning, ribbon, cakes",
    19: "bride under a flower arch, petals falling",
    20: "football player celebrating in the stadium at night, goal behind",
    21: "adventurer before high mountains, map and flag, her box with backpack straps",
    22: "cafe girl with a tray: window on a rainy day, cups, cardboard umbrella stand",
    23: "picture-book author with her book about a girl in a box, crayons",
    24: "astronaut: her box is the rocket, flying past a planet",
    25: "scientist in the lab: flasks, and a model house of corrugated cardboard",
}
