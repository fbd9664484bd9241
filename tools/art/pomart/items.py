"""The three item kinds that drift over the growth screen, and the sparkle bursts
shown when Pomrin absorbs one. Items are 84 x 84 with the anchor at the centre;
each has two frames of a gentle loop and a small face looking left."""
import math
from .palette import BLUSH, CORAL, CORAL_L, LEMON, MINT, OUT, PINK, PINK_L, SKY, SKY_L, WHITE
from .chara_svg import (circle, ellipse, g, heart_d, n, path, poly, sparkle, star_points, svg_doc,
    write)
from .girl import bow
from .paths import svg_root

SW = 3.0


def item_face(cx, cy, s=1.0, sw=2.0):
    return g(circle(cx - 7 * s, cy, 2.4 * s, fill=OUT), circle(cx + 4 * s, cy, 2.4 * s, fill=OUT),
             circle(cx - 6.3 * s, cy - 0.9 * s, 0.9 * s, fill=WHITE), circle(cx + 4.7 * s, cy - 0.9 * s, 0.9 * s, fill=WHITE),
             path("M%s,%s Q%s,%s %s,%s" % (n(cx - 4.5 * s), n(cy + 3.5 * s), n(cx - 1.5 * s), n(cy + 6 * s), n(cx + 1.5 * s), n(cy + 3.5 * s)),
                  stroke=OUT, stroke_width=sw * 0.8, stroke_linecap="round"),
             ellipse(cx - 11 * s, cy + 4 * s, 3.2 * s, 1.8 * s, fill=BLUSH, opacity=0.9),
             ellipse(cx + 8 * s, cy + 4 * s, 3.2 * s, 1.8 * s, fill=BLUSH, opacity=0.9))


def candy(frame):
    """Pink heart candy with a ribbon (cute)."""
    rot = -7 if frame == 1 else 7
    body = g(
        path(heart_d(42, 45, 24), fill=PINK, stroke=OUT, stroke_width=SW, stroke_linejoin="round"),
        path(heart_d(42, 47, 17), fill="#ffb3d2", stroke="none"),
        path("M26,34 Q28,27 35,27", stroke=WHITE, stroke_width=4, stroke_linecap="round"),
        circle(25, 41, 2, fill=WHITE),
        item_face(40, 48),
        g(bow(58, 26, 9, PINK_L, 2.0), transform="rotate(20 58 26)"),
        transform="rotate(%d 42 46)" % rot)
    tw = sparkle(70, 62, 6, fill=WHITE, sw=2) if frame == 1 else sparkle(14, 18, 6, fill=WHITE, sw=2)
    return g(body, tw)


def star_fruit(frame):
    """Coral-orange star fruit with a little flame glint (passion)."""
    sc = 1.0 if frame == 1 else 1.05
    pts = star_points(42, 47, 31, 16, 5)
    outer = poly(pts, fill=CORAL, stroke=OUT, stroke_width=SW, stroke_linejoin="round")
    inner = poly(star_points(42, 48, 20, 10, 5), fill="#ffa77f", stroke="none")
    ribs = g(*[path("M%s,%s L%s,%s" % (n(42 + (x - 42) * 0.62), n(48 + (y - 48) * 0.62), n(x), n(y)), stroke="#e8734a", stroke_width=1.6, stroke_linecap="round")
               for x, y in star_points(42, 48, 18, 18, 5)])
    leaf = path("M43,18 C44,10 52,6 58,8 C55,14 50,18 43,18 Z", fill=MINT, stroke=OUT, stroke_width=2, stroke_linejoin="round")
    flame_y = 0 if frame == 1 else -3
    flame = g(path("M67,%s C73,%s 74,%s 70,%s C67,%s 61,%s 62,%s C63,%s 66,%s 67,%s Z" % tuple(n(v + flame_y) for v in (
        16, 22, 30, 34, 36, 32, 27, 24, 22, 16)), fill=LEMON, stroke=OUT, stroke_width=2, stroke_linejoin="round"),
        path("M67,%s C69,%s 70,%s 68,%s C66,%s 64,%s 66,%s Z" % tuple(n(v + flame_y) for v in (24, 27, 30, 32, 33, 30, 24)),
             fill=CORAL, stroke="none"))
    body = g(outer, inner, ribs, leaf,
             path("M24,38 Q26,33 30,31", stroke=CORAL_L, stroke_width=4, stroke_linecap="round"),
             item_face(40, 50, 0.95),
             transform="translate(42 47) scale(%s) translate(-42 -47)" % n(sc))
    return g(body, flame)


def crystal(frame):
    """Sky-blue crystal drop with a crescent shine (cool)."""
    dy = 0 if frame == 1 else -2
    d = "M42,%s C52,%s 66,%s 66,%s C66,%s 55,%s 42,%s C29,%s 18,%s 18,%s C18,%s 32,%s 42,%s Z" % tuple(n(v + dy) for v in (
        8, 22, 36, 53, 67, 77, 77, 77, 67, 53, 36, 22, 8))
    facets = g(path("M42,%s L34,%s L42,%s L50,%s Z" % tuple(n(v + dy) for v in (14, 44, 70, 44)), fill="#a9d6f6", stroke="none"),
               path("M34,%s L21,%s M50,%s L63,%s" % tuple(n(v + dy) for v in (44, 52, 44, 52)), stroke="#5aa6de", stroke_width=1.6))
    moon_x = 34
    crescent = path("M%s,%s A11,11 0 0 0 %s,%s A16,16 0 0 1 %s,%s Z" % tuple(n(v) for v in (
        moon_x, 40 + dy, moon_x, 62 + dy, moon_x, 40 + dy)), fill=WHITE, stroke="none", opacity=0.9)
    tw = sparkle(66, 20, 7 if frame == 1 else 4, fill=WHITE, sw=2)
    tw2 = sparkle(16, 70, 3 if frame == 1 else 6, fill=SKY_L, sw=1.6)
    return g(path(d, fill=SKY, stroke=OUT, stroke_width=SW, stroke_linejoin="round"), facets, crescent,
             item_face(43, 54 + dy, 0.95), tw, tw2)


def burst(stage):
    """Sparkle bursts for the absorb animation: 1 gathered, 2 opening, 3 fading dots."""
    c = 30
    parts = []
    if stage == 1:
        parts.append(sparkle(c, c, 16, fill=LEMON, sw=2))
        parts.append(sparkle(c + 14, c - 13, 6, fill=WHITE, sw=1.6))
        parts.append(sparkle(c - 14, c + 12, 5, fill=PINK_L, sw=1.6))
    elif stage == 2:
        parts.append(sparkle(c, c, 10, fill=WHITE, sw=2))
        for i in range(6):
            a = math.radians(-90 + i * 60)
            r = 19
            col = (LEMON, PINK_L, SKY_L)[i % 3]
            parts.append(sparkle(c + r * math.cos(a), c + r * math.sin(a), 6.5, fill=col, sw=1.6))
    else:
        for i in range(8):
            a = math.radians(-70 + i * 45)
            r = 24 if i % 2 else 20
            col = (LEMON, PINK, SKY, WHITE)[i % 4]
            if i % 2:
                parts.append(circle(c + r * math.cos(a), c + r * math.sin(a), 2.8, fill=col, stroke=OUT, stroke_width=1.4))
            else:
                parts.append(sparkle(c + r * math.cos(a), c + r * math.sin(a), 5, fill=col, sw=1.4))
        parts.append(circle(c, c, 3, fill=WHITE, stroke=OUT, stroke_width=1.4))
    return g(*parts)


def items(root=None):
    root = root or svg_root()
    for fr in (1, 2):
        write(root, "item/cosu1_lm%d" % fr, svg_doc(84, 84, candy(fr), anchor=(42, 42)))
        write(root, "item/cosu2_lm%d" % fr, svg_doc(84, 84, star_fruit(fr), anchor=(42, 42)))
        write(root, "item/cosu3_lm%d" % fr, svg_doc(84, 84, crystal(fr), anchor=(42, 42)))
    for s in (1, 2, 3):
        write(root, "item/sparkle%d" % s, svg_doc(60, 60, burst(s), anchor=(30, 30)))
