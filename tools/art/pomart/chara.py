"""Her pictures for the growth screen and the story scenes:
  chara/m{N}_ls, _lm1, _lm2, _la1, _la2   sprite in her box (180 x 240, anchor bottom centre)
  chara/m{N}_ls_surprise, _ls_laughing    the growth screen's reaction faces
  chara/portrait_m{N}_{face}              bust-up for story scenes (400 x 520, anchor bottom centre)"""
from .chara_svg import g, n, svg_doc, write
from .girl import BOX_TOP, FACES, frame_geo, girl, girl_parts
from .looks import look
from .paths import svg_root

SPRITE_FACES = ("surprise", "laughing")
POSES = [("ls", "s", 1), ("lm1", "m", 1), ("lm2", "m", 2), ("la1", "a", 1), ("la2", "a", 2)]


def sprites():
    for N in range(1, 26):
        lk = look(N)
        for name, pose, fr in POSES:
            write(svg_root(), "chara/m%d_%s" % (N, name), svg_doc(180, 240, girl(lk, pose, fr, digits=False), anchor=(90, 240)))
        # faces for the growth screen's reactions, on the standing sprite
        for face in SPRITE_FACES:
            write(svg_root(), "chara/m%d_ls_%s" % (N, face), svg_doc(180, 240, girl(lk, "s", 1, expr=face, digits=False), anchor=(90, 240)))


def portrait_body(lk, k, sw_stage=4.0, expr="open", bot=BOX_TOP + 40):
    """Bust-up of look lk in the sprite frame scaled by k; returns (group, geo)."""
    geo, hair_b, body, head_g = girl_parts(lk, sw=sw_stage / k, expr=expr, bot=bot, broad=1.4, hold=True)
    return g(hair_b, body, head_g), geo


def portrait_frame(lk, W=400, H=520, k=2.7):
    """(tx, ty, bottom in sprite units): one scale for every look, so the child is small
    in the frame and the grown woman fills it; the top of her head goes up as she grows."""
    geo = frame_geo(lk)
    head_top = geo["hy"] - geo["hr"] * 1.28          # top of the hair, in sprite units
    top_y = 150 - 92 * (lk.g or 0.0)                 # where it sits in the portrait
    ty = top_y - k * head_top
    tx = W / 2.0 - k * geo["tc"] + 12
    return tx, ty, (H - ty) / k + 4


def portrait(N, face):
    W, H, k = 400, 520, 2.7
    lk = look(N)
    tx, ty, bot = portrait_frame(lk, W, H, k)
    body, geo = portrait_body(lk, k, expr=face, bot=bot)
    pic = g(body, transform="translate(%s %s) scale(%s)" % (n(tx), n(ty), n(k)))
    return svg_doc(W, H, pic, anchor=(W / 2, H))


def portraits():
    """portrait_m{N}_{face} for every look and face; portrait_m{N} is the smile."""
    for N in range(1, 26):
        for face in FACES:
            doc = portrait(N, face)
            write(svg_root(), "chara/portrait_m%d_%s" % (N, face), doc)
            if face == "smile":
                write(svg_root(), "chara/portrait_m%d" % N, doc)
