"""The nine ending stills: her whole figure in the place of each future, 640 x 960, each
with its own light (a glow from the light's side, beams where the place has lamps, a
shade towards the far side and a soft vignette, over her place but not over her). They are the album's pictures of the
endings (album/m17..m25 and the detail pages frame them)."""
from collections import namedtuple

from .chara_svg import ellipse, g, n, path, poly, sparkle, svg_doc, write
from .girl import girl
from .looks import look
from .palette import OUT
from .paths import svg_root
from .places import Pic, end_extras, scene

W, H = 640, 960
SCALE = 2.4          # her 180 x 240 sprite frame on the still
BOTTOM = 880         # the bottom of her box

# key: the light's colour; shade: the colour of the far side; at: where the light comes
# from (fractions of the still); beams: lamps above that throw beams down onto her
Light = namedtuple("Light", "key shade at beams motes")
LIGHTS = {
    1: Light("#ffd6f0", "#3a2a6e", (0.5, 0.0), (0.2, 0.5, 0.8), "#fff1a8"),    # stage spotlights
    2: Light("#fff0c2", "#a0604a", (0.1, 0.1), (), "#ffffff"),                 # morning sun on the shop
    3: Light("#ffffff", "#b08cc8", (0.5, 0.25), (), "#ffd6e6"),                # a halo behind the bride
    4: Light("#eef6ff", "#1f2b4a", (0.9, 0.0), (0.9,), "#ffffff"),            # stadium floodlight
    5: Light("#ffc98a", "#45608e", (0.0, 0.45), (), "#fff1a8"),                # sunrise on the mountains
    6: Light("#e6f0ff", "#6e4a3a", (0.12, 0.12), (), "#fff8ec"),               # rainy window light
    7: Light("#ffe2a8", "#5a4a8e", (0.85, 0.3), (), "#fff1a8"),                # her desk lamp
    8: Light("#bff4ff", "#141a3a", (0.85, 0.8), (), "#d3ebfb"),                # the planet's glow
    9: Light("#dffbef", "#2e5a6e", (0.5, 0.0), (0.5,), "#bfe8d5"),            # lab lamps
}


def _grad_defs(key, lt):
    lx, ly = lt.at
    return "".join((
        '<radialGradient id="%s_glow" cx="%s" cy="%s" r="0.75">' % (key, n(lx), n(ly)),
        '<stop offset="0" stop-color="%s" stop-opacity="0.85"/>' % lt.key,
        '<stop offset="0.45" stop-color="%s" stop-opacity="0.3"/>' % lt.key,
        '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % lt.key,
        '<linearGradient id="%s_shade" x1="%s" y1="%s" x2="%s" y2="%s">' % (key, n(lx), n(ly), n(1 - lx), n(1 - ly * 0.3)),
        '<stop offset="0" stop-color="%s" stop-opacity="0"/>' % lt.shade,
        '<stop offset="0.55" stop-color="%s" stop-opacity="0.1"/>' % lt.shade,
        '<stop offset="1" stop-color="%s" stop-opacity="0.42"/></linearGradient>' % lt.shade,
        '<radialGradient id="%s_vig" cx="0.5" cy="0.55" r="0.75">' % key,
        '<stop offset="0.6" stop-color="%s" stop-opacity="0"/>' % lt.shade,
        '<stop offset="1" stop-color="%s" stop-opacity="0.35"/></radialGradient>' % lt.shade,
        '<linearGradient id="%s_beam" x1="0" y1="0" x2="0" y2="1">' % key,
        '<stop offset="0" stop-color="%s" stop-opacity="0.55"/>' % lt.key,
        '<stop offset="1" stop-color="%s" stop-opacity="0"/></linearGradient>' % lt.key,
    ))


def _beams(key, lt, cx, top):
    """Cones of light from lamps above down onto her."""
    out = []
    for bx in lt.beams:
        x0 = W * bx
        out.append(poly([(x0 - 18, 0), (x0 + 18, 0), (cx + 190, BOTTOM), (cx - 190, BOTTOM)],
                        fill="url(#%s_beam)" % key, style="mix-blend-mode:screen"))
    return g(*out)


def _motes(lt, e):
    """A few specks of light drifting in it."""
    out = []
    for i in range(9):
        x = (97 * (i + 1) * (e + 3)) % 600 + 20
        y = (151 * (i + 2) * (e + 1)) % 700 + 40
        out.append(sparkle(x, y, 5 + (i * 7 + e) % 8, fill=lt.motes, sw=1.2))
    return g(*out, opacity=0.85)


def still_body(e, key):
    """Ending e's still as an SVG group at 640 x 960, and its defs."""
    N = 16 + e
    p = Pic(W, H, key)
    sw = 3.2 / SCALE
    bg, back, front, opt = scene(N, p, sw)
    lt = LIGHTS[e]
    cx = W / 2.0 + W * opt["dx"] * 0.6
    body = girl(look(N), opt["pose"], opt["frame"], sw=sw, expr=opt["expr"])
    her = g(back, body, front, transform="translate(%s %s) scale(%s) translate(-90 -240)" % (
        n(cx), n(BOTTOM), n(SCALE)))
    light = "url(#%s_glow)" % key
    # the shade and the vignette darken her place, not her: a mask leaves her figure out
    # (her silhouette in black), so she stays the bright subject of the picture, her skin
    # its own colour, while the props around her take the light as the place does
    figure = g(body, transform="translate(%s %s) scale(%s) translate(-90 -240)" % (n(cx), n(BOTTOM), n(SCALE)))
    mask = ('<filter id="%s_black"><feColorMatrix type="matrix" values="0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0"/>'
            '</filter><mask id="%s_out" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
            '<rect x="0" y="0" width="%d" height="%d" fill="white"/><g filter="url(#%s_black)">%s</g></mask>'
            % (key, key, W, H, W, H, key, figure))
    parts = [bg, end_extras(e, p),
             path("M0,0 H%d V%d H0 Z" % (W, H), fill=light),
             _beams(key, lt, cx, BOTTOM - 240 * SCALE),
             ellipse(cx, BOTTOM - 4, 80 * SCALE, 10 * SCALE, fill=OUT, opacity=0.18),
             her,
             path("M0,0 H%d V%d H0 Z" % (W, H), fill="url(#%s_shade)" % key, style="mix-blend-mode:multiply",
                  mask="url(#%s_out)" % key),
             path("M0,0 H%d V%d H0 Z" % (W, H), fill="url(#%s_vig)" % key, mask="url(#%s_out)" % key),
             _motes(lt, e)]
    return g(*parts), "".join(p.defs) + _grad_defs(key, lt) + mask


def still(e):
    body, defs = still_body(e, "st%d" % e)
    return svg_doc(W, H, body, defs=defs)


def stills(root=None):
    """still/end{K}: the nine ending stills."""
    root = root or svg_root()
    for e in range(1, 10):
        write(root, "still/end%d" % e, still(e))
