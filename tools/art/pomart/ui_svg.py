"""Shared drawing parts for the screen pictures of 育成！ポムリン２.

Every picture is built as a small SVG document from these parts, so that panels,
buttons, icons and backdrops keep the same outline, palette and lettering.
Standard library only."""
import math
import pathlib
from .palette import (BOX, BOX_SH, CORAL, CREAM, FONT, LEMON, MINT, NAVY, OUT, PINK, PINK_L, TAPE,
    TEXT, WHITE)


SW = 3      # outline width
SW_S = 2    # outline width of small details


def _rgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def _hex(rgb):
    return "#" + "".join(f"{max(0, min(255, round(v))):02x}" for v in rgb)


def mix(a, b, t):
    """Colour between a (t=0) and b (t=1)."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex([x + (y - x) * t for x, y in zip(ra, rb)])


def darken(c, t=0.15):
    return mix(c, OUT, t)


def lighten(c, t=0.4):
    return mix(c, WHITE, t)


def f(v):
    """Short number text."""
    if abs(v - round(v)) < 1e-6:
        return str(int(round(v)))
    return f"{v:.2f}".rstrip("0").rstrip(".")


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


# --- document ---------------------------------------------------------------------
class Doc:
    """One picture: stage-unit size, optional anchor, defs and body."""

    def __init__(self, w, h, anchor=None):
        self.w, self.h = w, h
        self.anchor = anchor
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, stem="d"):
        self._ids += 1
        return f"{stem}{self._ids}"

    def add(self, *parts):
        for p in parts:
            if p:
                self.body.append(p)
        return self

    def grad(self, stops, x1=0, y1=0, x2=0, y2=1, radial=False):
        """A gentle gradient; stops = [(offset, colour[, opacity])]. Returns url(...)."""
        gid = self.uid("g")
        st = "".join(
            f'<stop offset="{f(s[0])}" stop-color="{s[1]}"'
            + (f' stop-opacity="{f(s[2])}"' if len(s) > 2 else "") + "/>"
            for s in stops)
        if radial:
            self.defs.append(f'<radialGradient id="{gid}" cx="{f(x1)}" cy="{f(y1)}" r="{f(x2)}">{st}</radialGradient>')
        else:
            self.defs.append(f'<linearGradient id="{gid}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}">{st}</linearGradient>')
        return f"url(#{gid})"

    def clip(self, shape):
        cid = self.uid("c")
        self.defs.append(f'<clipPath id="{cid}">{shape}</clipPath>')
        return f"url(#{cid})"

    def text(self):
        a = f' data-anchor="{f(self.anchor[0])} {f(self.anchor[1])}"' if self.anchor else ""
        defs = f"<defs>{''.join(self.defs)}</defs>\n" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(self.w)}" height="{f(self.h)}" '
                f'viewBox="0 0 {f(self.w)} {f(self.h)}"{a}>\n{defs}' + "\n".join(self.body) + "\n</svg>\n")

    def save(self, path):
        path = pathlib.Path(path)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(self.text(), encoding="utf-8")


# --- shapes -----------------------------------------------------------------------
def _paint(fill, stroke, sw, extra=""):
    s = f' fill="{fill}"' if fill is not None else ' fill="none"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    return s + (f" {extra}" if extra else "")


def rect(x, y, w, h, r=0, fill=CREAM, stroke=OUT, sw=SW, extra=""):
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}"'
            + _paint(fill, stroke, sw, extra) + "/>")


def circle(cx, cy, r, fill=CREAM, stroke=OUT, sw=SW, extra=""):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"' + _paint(fill, stroke, sw, extra) + "/>"


def ellipse(cx, cy, rx, ry, fill=CREAM, stroke=OUT, sw=SW, extra=""):
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}"'
            + _paint(fill, stroke, sw, extra) + "/>")


def path(d, fill=None, stroke=OUT, sw=SW, extra=""):
    return f'<path d="{d}"' + _paint(fill, stroke, sw, extra) + "/>"


def poly(points, fill=CREAM, stroke=OUT, sw=SW, extra="", closed=True):
    pts = " ".join(f"{f(x)},{f(y)}" for x, y in points)
    tag = "polygon" if closed else "polyline"
    return f'<{tag} points="{pts}"' + _paint(fill, stroke, sw, extra) + "/>"


def line(x1, y1, x2, y2, stroke=OUT, sw=SW, extra=""):
    return (f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}"'
            + _paint(None, stroke, sw, extra) + "/>")


def group(parts, transform=None, opacity=None, clip=None):
    a = ""
    if transform:
        a += f' transform="{transform}"'
    if opacity is not None:
        a += f' opacity="{f(opacity)}"'
    if clip:
        a += f' clip-path="{clip}"'
    return f"<g{a}>" + "".join(p for p in parts if p) + "</g>"


def text(x, y, s, size, fill=TEXT, weight=800, anchor="middle", stroke=None, sw=0,
         family=FONT, spacing=0, extra=""):
    """Lettering; y is the vertical centre of the line (cap-height centred)."""
    base = y + size * 0.36
    st = ""
    if stroke:
        st = (f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round"'
              f' paint-order="stroke"')
    ls = f' letter-spacing="{f(spacing)}"' if spacing else ""
    return (f'<text x="{f(x)}" y="{f(base)}" font-family="{family}" font-size="{f(size)}" '
            f'font-weight="{weight}" text-anchor="{anchor}" fill="{fill}"{st}{ls} {extra}>{esc(s)}</text>')


# --- icons (centred on cx, cy; s = overall size) -----------------------------------
def heart_d(cx, cy, s):
    h = s / 2
    return (f"M{f(cx)},{f(cy + h * 0.9)} "
            f"C{f(cx - h * 0.2)},{f(cy + h * 0.7)} {f(cx - h)},{f(cy + h * 0.15)} {f(cx - h)},{f(cy - h * 0.35)} "
            f"C{f(cx - h)},{f(cy - h * 0.95)} {f(cx - h * 0.25)},{f(cy - h * 1.05)} {f(cx)},{f(cy - h * 0.5)} "
            f"C{f(cx + h * 0.25)},{f(cy - h * 1.05)} {f(cx + h)},{f(cy - h * 0.95)} {f(cx + h)},{f(cy - h * 0.35)} "
            f"C{f(cx + h)},{f(cy + h * 0.15)} {f(cx + h * 0.2)},{f(cy + h * 0.7)} {f(cx)},{f(cy + h * 0.9)}Z")


def heart(cx, cy, s, fill=PINK, stroke=OUT, sw=SW_S):
    hi = ellipse(cx - s * 0.22, cy - s * 0.2, s * 0.09, s * 0.06, fill=WHITE, stroke=None,
                 extra='opacity="0.8"') if s >= 16 else ""
    return path(heart_d(cx, cy, s), fill=fill, stroke=stroke, sw=sw) + hi


def star_pts(cx, cy, r, n=5, inner=0.48, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def star(cx, cy, r, fill=LEMON, stroke=OUT, sw=SW_S, n=5, inner=0.48, rot=-90):
    return poly(star_pts(cx, cy, r, n, inner, rot), fill=fill, stroke=stroke, sw=sw)


def sparkle_d(cx, cy, r, thin=0.22):
    t = r * thin
    return (f"M{f(cx)},{f(cy - r)} Q{f(cx + t)},{f(cy - t)} {f(cx + r)},{f(cy)} "
            f"Q{f(cx + t)},{f(cy + t)} {f(cx)},{f(cy + r)} Q{f(cx - t)},{f(cy + t)} {f(cx - r)},{f(cy)} "
            f"Q{f(cx - t)},{f(cy - t)} {f(cx)},{f(cy - r)}Z")


def sparkle(cx, cy, r, fill=WHITE, stroke=None, sw=SW_S, extra=""):
    return path(sparkle_d(cx, cy, r), fill=fill, stroke=stroke, sw=sw, extra=extra)


def flame(cx, cy, s, fill=CORAL, inner=LEMON, stroke=OUT, sw=SW_S):
    h = s / 2
    d = (f"M{f(cx)},{f(cy - h)} C{f(cx + h * 0.3)},{f(cy - h * 0.4)} {f(cx + h * 0.85)},{f(cy - h * 0.15)} "
         f"{f(cx + h * 0.75)},{f(cy + h * 0.35)} C{f(cx + h * 0.65)},{f(cy + h * 0.85)} {f(cx + h * 0.2)},{f(cy + h)} "
         f"{f(cx)},{f(cy + h)} C{f(cx - h * 0.2)},{f(cy + h)} {f(cx - h * 0.7)},{f(cy + h * 0.85)} {f(cx - h * 0.75)},{f(cy + h * 0.35)} "
         f"C{f(cx - h * 0.8)},{f(cy - h * 0.1)} {f(cx - h * 0.45)},{f(cy - h * 0.2)} {f(cx - h * 0.35)},{f(cy - h * 0.55)} "
         f"C{f(cx - h * 0.1)},{f(cy - h * 0.3)} {f(cx - h * 0.05)},{f(cy - h * 0.7)} {f(cx)},{f(cy - h)}Z")
    d2 = (f"M{f(cx)},{f(cy - h * 0.05)} C{f(cx + h * 0.35)},{f(cy + h * 0.25)} {f(cx + h * 0.4)},{f(cy + h * 0.75)} "
          f"{f(cx)},{f(cy + h * 0.8)} C{f(cx - h * 0.4)},{f(cy + h * 0.75)} {f(cx - h * 0.35)},{f(cy + h * 0.3)} {f(cx)},{f(cy - h * 0.05)}Z")
    return path(d, fill=fill, stroke=stroke, sw=sw) + path(d2, fill=inner, stroke=None)


def snowflake(cx, cy, s, fill=WHITE, stroke=NAVY, sw=SW_S):
    r = s / 2
    parts = []
    for i in range(6):
        a = math.radians(i * 60 - 90)
        x2, y2 = cx + r * math.cos(a), cy + r * math.sin(a)
        parts.append(line(cx, cy, x2, y2, stroke=stroke, sw=sw + 1))
        for side in (-1, 1):
            b = a + side * math.radians(40)
            mx, my = cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a)
            parts.append(line(mx, my, mx + r * 0.3 * math.cos(b), my + r * 0.3 * math.sin(b), stroke=stroke, sw=sw))
    parts.append(circle(cx, cy, r * 0.16, fill=fill, stroke=stroke, sw=sw))
    return "".join(parts)


def moon(cx, cy, s, fill=LEMON, stroke=OUT, sw=SW_S):
    r = s / 2
    d = (f"M{f(cx + r * 0.3)},{f(cy - r * 0.95)} A{f(r)},{f(r)} 0 1 0 {f(cx + r * 0.95)},{f(cy + r * 0.35)} "
         f"A{f(r * 0.78)},{f(r * 0.78)} 0 1 1 {f(cx + r * 0.3)},{f(cy - r * 0.95)}Z")
    return path(d, fill=fill, stroke=stroke, sw=sw)


def play_icon(cx, cy, s, fill=WHITE, ring=CORAL, stroke=OUT, sw=SW_S):
    r = s / 2
    return (circle(cx, cy, r, fill=ring, stroke=stroke, sw=sw)
            + poly([(cx - r * 0.32, cy - r * 0.48), (cx - r * 0.32, cy + r * 0.48), (cx + r * 0.52, cy)],
                   fill=fill, stroke=stroke, sw=sw * 0.8))


def speech_bubble(cx, cy, s, fill=WHITE, stroke=OUT, sw=SW_S, dots=MINT):
    w, h = s, s * 0.78
    x, y = cx - w / 2, cy - h / 2
    d = (f"M{f(x + h * 0.35)},{f(y)} H{f(x + w - h * 0.35)} A{f(h * 0.35)},{f(h * 0.35)} 0 0 1 {f(x + w)},{f(y + h * 0.35)} "
         f"V{f(y + h * 0.5)} A{f(h * 0.35)},{f(h * 0.35)} 0 0 1 {f(x + w - h * 0.35)},{f(y + h * 0.85)} "
         f"H{f(x + w * 0.42)} L{f(x + w * 0.2)},{f(y + h * 1.1)} L{f(x + w * 0.26)},{f(y + h * 0.85)} "
         f"H{f(x + h * 0.35)} A{f(h * 0.35)},{f(h * 0.35)} 0 0 1 {f(x)},{f(y + h * 0.5)} V{f(y + h * 0.35)} "
         f"A{f(h * 0.35)},{f(h * 0.35)} 0 0 1 {f(x + h * 0.35)},{f(y)}Z")
    dd = "".join(circle(cx + dx * s * 0.22, y + h * 0.43, s * 0.07, fill=dots, stroke=stroke, sw=1.5) for dx in (-1, 0, 1))
    return path(d, fill=fill, stroke=stroke, sw=sw) + dd


def speaker(cx, cy, s, on=True, fill=WHITE, stroke=OUT, sw=SW_S):
    r = s / 2
    body = poly([(cx - r, cy - r * 0.3), (cx - r * 0.55, cy - r * 0.3), (cx - r * 0.05, cy - r * 0.75),
                 (cx - r * 0.05, cy + r * 0.75), (cx - r * 0.55, cy + r * 0.3), (cx - r, cy + r * 0.3)],
                fill=fill, stroke=stroke, sw=sw)
    if on:
        waves = (path(f"M{f(cx + r * 0.25)},{f(cy - r * 0.3)} Q{f(cx + r * 0.45)},{f(cy)} {f(cx + r * 0.25)},{f(cy + r * 0.3)}", stroke=stroke, sw=sw + 0.5)
                 + path(f"M{f(cx + r * 0.5)},{f(cy - r * 0.6)} Q{f(cx + r * 0.9)},{f(cy)} {f(cx + r * 0.5)},{f(cy + r * 0.6)}", stroke=stroke, sw=sw + 0.5))
    else:
        waves = (line(cx + r * 0.25, cy - r * 0.4, cx + r * 0.95, cy + r * 0.4, stroke=stroke, sw=sw + 1)
                 + line(cx + r * 0.95, cy - r * 0.4, cx + r * 0.25, cy + r * 0.4, stroke=stroke, sw=sw + 1))
    return body + waves


def arrow(cx, cy, s, left=True, fill=WHITE, stroke=OUT, sw=SW_S):
    r = s / 2
    k = -1 if left else 1
    pts = [(cx + k * r, cy), (cx - k * r * 0.1, cy - r * 0.85), (cx - k * r * 0.1, cy - r * 0.35),
           (cx - k * r, cy - r * 0.35), (cx - k * r, cy + r * 0.35), (cx - k * r * 0.1, cy + r * 0.35),
           (cx - k * r * 0.1, cy + r * 0.85)]
    return poly(pts, fill=fill, stroke=stroke, sw=sw)


def chevron(cx, cy, s, left=True, stroke=OUT, sw=6):
    r = s / 2
    k = -1 if left else 1
    return poly([(cx - k * r * 0.3, cy - r), (cx + k * r * 0.5, cy), (cx - k * r * 0.3, cy + r)],
                fill=None, stroke=stroke, sw=sw, closed=False)


def ribbon_bow(cx, cy, s, fill=PINK, stroke=OUT, sw=SW_S):
    r = s / 2
    left = path(f"M{f(cx)},{f(cy)} C{f(cx - r * 0.5)},{f(cy - r * 0.9)} {f(cx - r)},{f(cy - r * 0.6)} {f(cx - r)},{f(cy)} "
                f"C{f(cx - r)},{f(cy + r * 0.6)} {f(cx - r * 0.5)},{f(cy + r * 0.9)} {f(cx)},{f(cy)}Z", fill=fill, stroke=stroke, sw=sw)
    right = path(f"M{f(cx)},{f(cy)} C{f(cx + r * 0.5)},{f(cy - r * 0.9)} {f(cx + r)},{f(cy - r * 0.6)} {f(cx + r)},{f(cy)} "
                 f"C{f(cx + r)},{f(cy + r * 0.6)} {f(cx + r * 0.5)},{f(cy + r * 0.9)} {f(cx)},{f(cy)}Z", fill=fill, stroke=stroke, sw=sw)
    tails = (poly([(cx - r * 0.1, cy), (cx - r * 0.45, cy + r * 1.0), (cx - r * 0.2, cy + r * 0.9)], fill=fill, stroke=stroke, sw=sw)
             + poly([(cx + r * 0.1, cy), (cx + r * 0.45, cy + r * 1.0), (cx + r * 0.2, cy + r * 0.9)], fill=fill, stroke=stroke, sw=sw))
    return tails + left + right + circle(cx, cy, r * 0.22, fill=darken(fill, 0.1), stroke=stroke, sw=sw)


def cardboard_box(cx, bottom, w, h, open_flaps=True, sw=SW, face=""):
    """Front view of the cardboard box, bottom-centre at (cx, bottom)."""
    x, y = cx - w / 2, bottom - h
    parts = []
    if open_flaps:
        fl = h * 0.32
        parts.append(poly([(x, y), (x - w * 0.12, y - fl), (x + w * 0.38, y - fl * 0.9), (x + w * 0.42, y)], fill=BOX_SH, sw=sw))
        parts.append(poly([(x + w, y), (x + w * 1.12, y - fl), (x + w * 0.62, y - fl * 0.9), (x + w * 0.58, y)], fill=BOX_SH, sw=sw))
    parts.append(rect(x, y, w, h, r=4, fill=BOX, sw=sw))
    parts.append(rect(x + 4, y + h * 0.72, w - 8, h * 0.22, r=3, fill=BOX_SH, stroke=None, extra='opacity="0.5"'))
    parts.append(rect(cx - w * 0.12, y, w * 0.24, h * 0.38, r=2, fill=TAPE, sw=sw * 0.7))
    parts.append(line(x + w * 0.1, y + h * 0.55, x + w * 0.3, y + h * 0.55, stroke=BOX_SH, sw=sw))
    if face:
        parts.append(face)
    return "".join(parts)


def cloud(cx, cy, s, fill=WHITE, stroke=None, sw=SW_S, opacity=1):
    r = s / 2
    d = (f"M{f(cx - r)},{f(cy + r * 0.35)} A{f(r * 0.35)},{f(r * 0.35)} 0 0 1 {f(cx - r * 0.7)},{f(cy - r * 0.15)} "
         f"A{f(r * 0.45)},{f(r * 0.45)} 0 0 1 {f(cx - r * 0.05)},{f(cy - r * 0.45)} "
         f"A{f(r * 0.4)},{f(r * 0.4)} 0 0 1 {f(cx + r * 0.65)},{f(cy - r * 0.1)} "
         f"A{f(r * 0.35)},{f(r * 0.35)} 0 0 1 {f(cx + r)},{f(cy + r * 0.35)}Z")
    return path(d, fill=fill, stroke=stroke, sw=sw, extra=f'opacity="{f(opacity)}"' if opacity != 1 else "")


# --- panels and buttons -------------------------------------------------------------
def panel(x, y, w, h, r=28, fill=CREAM, border=PINK_L, shadow=True, sw=SW):
    """A rounded panel: soft drop shadow, outlined body, inner coloured rim."""
    parts = []
    if shadow:
        parts.append(rect(x + 2, y + 8, w, h, r, fill=OUT, stroke=None, extra='opacity="0.18"'))
    parts.append(rect(x, y, w, h, r, fill=fill, sw=sw))
    if border:
        parts.append(rect(x + 9, y + 9, w - 18, h - 18, max(4, r - 9), fill=None, stroke=border, sw=4))
    return "".join(parts)


def title_ribbon(cx, cy, w, label, fill=PINK, size=34, text_fill=WHITE):
    """A ribbon banner with tails and a title on it."""
    h = size * 1.7
    x, y = cx - w / 2, cy - h / 2
    t = h * 0.55
    tails = (poly([(x + 12, y + 12), (x - t, y + 12), (x - t * 0.55, y + h * 0.5 + 12), (x - t, y + h + 12), (x + 12, y + h + 12)],
                  fill=darken(fill, 0.12))
             + poly([(x + w - 12, y + 12), (x + w + t, y + 12), (x + w + t * 0.55, y + h * 0.5 + 12), (x + w + t, y + h + 12), (x + w - 12, y + h + 12)],
                    fill=darken(fill, 0.12)))
    body = rect(x, y, w, h, 10, fill=fill)
    hi = rect(x + 10, y + 6, w - 20, h * 0.22, h * 0.11, fill=WHITE, stroke=None, extra='opacity="0.35"')
    return tails + body + hi + text(cx, cy + 1, label, size, fill=text_fill, stroke=OUT if text_fill == WHITE else None, sw=5)


def button_doc(w, h, pressed, fill, label, size=None, icon=None, text_fill=TEXT, r=None,
               icon_w=None, label_dy=0, extra_parts=None):
    """A pressable button; the face drops 2 units and darkens when pressed."""
    pad = 8
    depth = 7
    W, H = w, h
    d = Doc(W, H, anchor=(W / 2, H / 2))
    bw, bh = W - pad * 2, H - pad * 2 - depth
    r = bh / 2 if r is None else r
    x = pad
    fy = pad + (2 if pressed else 0)
    face = darken(fill, 0.12) if pressed else fill
    # base (the thickness under the face)
    d.add(rect(x, pad + depth, bw, bh, r, fill=darken(fill, 0.3)))
    d.add(rect(x, fy, bw, bh, r, fill=face))
    if not pressed:
        d.add(rect(x + max(r * 0.5, 14), fy + 4, bw - max(r, 28), min(bh * 0.2, 9), min(bh * 0.1, 4.5), fill=WHITE, stroke=None, extra='opacity="0.45"'))
    size = size or bh * 0.42
    cx = W / 2
    cy = fy + bh / 2 + label_dy
    if icon:
        iw = icon_w or bh * 0.6
        tw = len(label) * size * 0.95 if label else 0
        gap = 10 if label else 0
        total = iw + gap + tw
        ix = cx - total / 2 + iw / 2
        d.add(icon(ix, cy, iw))
        tx = ix + iw / 2 + gap + tw / 2
    else:
        tx = cx
    if label:
        st = OUT if text_fill == WHITE else None
        d.add(text(tx, cy, label, size, fill=text_fill, stroke=st, sw=5 if st else 0))
    if extra_parts:
        d.add(*extra_parts(d, x, fy, bw, bh))
    return d


def save_pair(root, name, **kw):
    """Writes NAME_off (resting) and NAME_on (pressed)."""
    button_doc(pressed=False, **kw).save(pathlib.Path(root) / f"{name}_off.svg")
    button_doc(pressed=True, **kw).save(pathlib.Path(root) / f"{name}_on.svg")


def round_button_doc(s, pressed, fill, icon):
    d = Doc(s, s, anchor=(s / 2, s / 2))
    depth = 6
    r = (s - 12 - depth) / 2
    cx = s / 2
    cy = 6 + r + (2 if pressed else 0)
    d.add(circle(cx, 6 + r + depth, r, fill=darken(fill, 0.3)))
    d.add(circle(cx, cy, r, fill=darken(fill, 0.12) if pressed else fill))
    if not pressed:
        d.add(ellipse(cx - r * 0.3, cy - r * 0.55, r * 0.3, r * 0.14, fill=WHITE, stroke=None, extra='opacity="0.5"'))
    d.add(icon(cx, cy, r))
    return d


def save_round_pair(root, name, s, fill, icon):
    round_button_doc(s, False, fill, icon).save(pathlib.Path(root) / f"{name}_off.svg")
    round_button_doc(s, True, fill, icon).save(pathlib.Path(root) / f"{name}_on.svg")
