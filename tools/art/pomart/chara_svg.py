"""Small SVG helpers shared by the character, item and album picture generators."""
import math
import os

from .palette import FONT, LEMON, OUT, PINK, TEXT



def n(v):
    """Number formatting for SVG attributes."""
    if isinstance(v, str):
        return v
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(a):
    out = []
    for k, v in a.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, n(v)))
    return " ".join(out)


def el(tag, body=None, **a):
    if body is None:
        return "<%s %s/>" % (tag, attrs(a))
    return "<%s %s>%s</%s>" % (tag, attrs(a), body, tag)


def g(*parts, **a):
    body = "".join(p for p in parts if p)
    if not a:
        return "<g>%s</g>" % body
    return "<g %s>%s</g>" % (attrs(a), body)


def path(d, fill="none", **a):
    return el("path", d=d, fill=fill, **a)


def circle(cx, cy, r, fill="none", **a):
    return el("circle", cx=cx, cy=cy, r=r, fill=fill, **a)


def ellipse(cx, cy, rx, ry, fill="none", **a):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **a)


def rect(x, y, w, h, fill="none", rx=None, **a):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx, fill=fill, **a)


def poly(points, fill="none", **a):
    return el("polygon", points=" ".join("%s,%s" % (n(x), n(y)) for x, y in points), fill=fill, **a)


def text(x, y, s, size, fill=TEXT, weight=800, anchor="middle", **a):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return el("text", s, x=x, y=y, font_family=FONT, font_size=size, font_weight=weight,
              text_anchor=anchor, fill=fill, **a)


def stroke_group(*parts, sw=3.0, color=OUT, **a):
    """Everything inside gets the outline colour and width, round joins and caps."""
    return g(*parts, stroke=color, stroke_width=sw, stroke_linejoin="round",
             stroke_linecap="round", **a)


def capsule(x1, y1, x2, y2, width, fill, sw):
    """A thick rounded bar with an outline (arms, legs, straps)."""
    d = "M%s,%s L%s,%s" % (n(x1), n(y1), n(x2), n(y2))
    return (path(d, stroke=OUT, stroke_width=width + 2 * sw, stroke_linecap="round") +
            path(d, stroke=fill, stroke_width=width, stroke_linecap="round"))


def curve_bar(d, width, fill, sw):
    return (path(d, stroke=OUT, stroke_width=width + 2 * sw, stroke_linecap="round",
                 stroke_linejoin="round") +
            path(d, stroke=fill, stroke_width=width, stroke_linecap="round",
                 stroke_linejoin="round"))


def star_points(cx, cy, r1, r2, k=5, rot=-90):
    pts = []
    for i in range(2 * k):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180.0 / k)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r1, r2=None, fill=LEMON, sw=2, k=5, rot=-90):
    r2 = r2 if r2 is not None else r1 * 0.48
    return poly(star_points(cx, cy, r1, r2, k, rot), fill=fill, stroke=OUT, stroke_width=sw,
                stroke_linejoin="round")


def heart_d(cx, cy, s):
    """A heart centred on (cx, cy), about 2s wide."""
    return ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s "
            "C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z") % tuple(n(v) for v in (
                cx, cy + s * 0.95,
                cx - s * 0.35, cy + s * 0.62, cx - s * 1.05, cy + s * 0.2, cx - s * 1.0, cy - s * 0.35,
                cx - s * 0.95, cy - s * 0.95, cx - s * 0.2, cy - s * 1.05, cx, cy - s * 0.45,
                cx + s * 0.2, cy - s * 1.05, cx + s * 0.95, cy - s * 0.95, cx + s * 1.0, cy - s * 0.35,
                cx + s * 1.05, cy + s * 0.2, cx + s * 0.35, cy + s * 0.62, cx, cy + s * 0.95))


def heart(cx, cy, s, fill=PINK, sw=2):
    return path(heart_d(cx, cy, s), fill=fill, stroke=OUT, stroke_width=sw, stroke_linejoin="round")


def sparkle_d(cx, cy, r, thin=0.22):
    """A four-pointed twinkle."""
    t = r * thin
    return ("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z") % tuple(n(v) for v in (
        cx, cy - r, cx + t, cy - t, cx + r, cy, cx + t, cy + t, cx, cy + r,
        cx - t, cy + t, cx - r, cy, cx - t, cy - t, cx, cy - r))


def sparkle(cx, cy, r, fill=LEMON, sw=2):
    return path(sparkle_d(cx, cy, r), fill=fill, stroke=OUT, stroke_width=sw, stroke_linejoin="round")


def svg_doc(w, h, body, anchor=None, defs=""):
    a = ' data-anchor="%s %s"' % (n(anchor[0]), n(anchor[1])) if anchor else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s"%s>'
            '%s%s</svg>\n') % (n(w), n(h), n(w), n(h), a,
                               ("<defs>%s</defs>" % defs) if defs else "", body)


def write(root, name, content):
    p = os.path.join(root, name + ".svg")
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w", encoding="utf-8") as fh:
        fh.write(content)
    return p
