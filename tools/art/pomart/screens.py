"""The screen pictures (groups growth, story, ui, albumui, settings, promo): one `gen_<name>`
function per entry of GROUPS, each writing its SVGs under `svg_root()`."""
import math
import random

from .palette import (BOX, BOX_SH, CORAL, CORAL_L, CREAM, FONT, LAV, LEMON, MINT, NAVY, OUT, PINK,
    PINK_L, SKIN, SKY, SKY_L, TAPE, TEXT, WHITE)
from .ui_svg import (Doc, arrow, button_doc, cardboard_box, circle, cloud, darken, ellipse, f,
    flame, group, heart, lighten, line, mix, panel, path, play_icon, poly, rect, ribbon_bow,
    save_pair, save_round_pair, snowflake, sparkle, speaker, speech_bubble, star, star_pts, text,
    title_ribbon)
from . import backdrops as bd
from . import girl as chara_girl
from . import looks as chara_looks
from . import margins
from .paths import svg_root


def heroine(look_n, cx, bottom, scale, pose="a", frame=2, face=None, box=True):
    """Pomrin herself (the character generator's sprite) with the bottom centre of her box at
    (cx, bottom), her 180 x 240 sprite frame scaled by scale."""
    body = chara_girl.girl(chara_looks.look(look_n), pose, frame, sw=3.2 / scale, expr=face, with_box=box)
    return group([body], transform=f"translate({f(cx)} {f(bottom)}) scale({f(scale)}) translate(-90 -240)")


def out(group, name):
    return svg_root() / group / f"{name}.svg"


# =====================================================================================
# growth screen
# =====================================================================================
def burst_rays(d, cx, cy, n, r, c1, c2, rot=0):
    parts = []
    for i in range(n):
        a0 = math.radians(rot + i * 360 / n)
        a1 = math.radians(rot + (i + 0.5) * 360 / n)
        parts.append(poly([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)),
                           (cx + r * math.cos(a1), cy + r * math.sin(a1))],
                          fill=c1 if i % 2 == 0 else c2, stroke=None))
    return "".join(parts)


def gen_growth():
    g = "growth"
    bd.growth_day().save(out(g, "bg_day"))
    for part in (_growth_levelup_bg, _growth_sparkles, _growth_hud, _growth_exp_bar, _growth_name_plate,
                 _growth_buttons, _growth_hint, _growth_levelup_banner, _growth_fever, _growth_noise):
        part(g)


def _growth_levelup_bg(g):
    # level-up backdrop: a radiant pastel burst
    d = Doc(640, 960)
    d.add(rect(0, 0, 640, 960, 0, fill=d.grad([(0, LEMON), (1, PINK_L)]), stroke=None))
    d.add(burst_rays(d, 320, 420, 24, 1100, WHITE, LEMON, rot=-90))
    d.add(rect(0, 0, 640, 960, 0, fill=d.grad([(0, WHITE, 0.85), (0.35, WHITE, 0.2), (1, PINK_L, 0)],
                                                0.5, 0.44, 0.6, radial=True), stroke=None))
    rnd = random.Random(7)
    for _ in range(26):
        x, y = rnd.uniform(20, 620), rnd.uniform(20, 840)
        c = rnd.choice([PINK, SKY, CORAL, MINT, LAV])
        k = rnd.random()
        if k < 0.4:
            d.add(sparkle(x, y, rnd.uniform(8, 18), fill=WHITE))
        elif k < 0.7:
            d.add(star(x, y, rnd.uniform(7, 13), fill=c, stroke=None))
        else:
            d.add(circle(x, y, rnd.uniform(4, 8), fill=c, stroke=None, extra='opacity="0.7"'))
    d.add(rect(0, 860, 640, 100, 0, fill=PINK_L, stroke=None, extra='opacity="0.6"'))
    d.save(out(g, "bg_levelup"))


def _growth_sparkles(g):
    # sparkle frames
    for i in range(4):
        d = Doc(300, 300, anchor=(150, 150))
        t = i / 3
        big = [60, 95, 80, 45][i]
        d.add(circle(150, 150, 40 + 70 * t, fill=None, stroke=WHITE, sw=6 - 4 * t, extra=f'opacity="{f(0.9 - 0.6 * t)}"'))
        d.add(sparkle(150, 150, big, fill=LEMON, stroke=OUT, sw=2))
        d.add(sparkle(150, 150, big * 0.55, fill=WHITE, stroke=None))
        for k in range(6):
            a = math.radians(k * 60 + i * 18)
            rr = 60 + 55 * t
            s = [10, 16, 20, 12][i] * (1 if k % 2 else 0.7)
            c = [PINK, SKY, CORAL][k % 3]
            d.add(sparkle(150 + rr * math.cos(a), 150 + rr * math.sin(a), s, fill=c, stroke=OUT, sw=1.5))
        d.save(out(g, f"kira{i + 1}"))


def _growth_hud(g):
    # HUD bar
    d = Doc(600, 130)
    d.add(panel(6, 6, 588, 112, r=30, fill=CREAM, border=PINK_L))
    # level slot
    d.add(circle(66, 62, 42, fill=PINK, sw=3))
    d.add(circle(66, 62, 34, fill=WHITE, stroke=None, extra='opacity="0.35"'))
    d.add(text(66, 38, "Lv", 20, fill=WHITE, stroke=OUT, sw=4))
    # experience slot (track sits at x 128..508, y 70..92 when the game places bar_track)
    d.add(rect(126, 24, 150, 30, 15, fill=WHITE, stroke=PINK_L, sw=2))
    d.add(text(140, 39, "EXP", 16, fill=PINK, anchor="start"))
    d.add(rect(124, 66, 386, 30, 15, fill=mix(CREAM, BOX, 0.25), stroke=None))
    # counter badges
    for k, (c, icon) in enumerate([(PINK, "heart"), (CORAL, "flame"), (SKY, "snow")]):
        bx = 330 + k * 64
        d.add(rect(bx, 22, 56, 34, 17, fill=lighten(c, 0.55), stroke=OUT, sw=2))
        ix = bx + 17
        if icon == "heart":
            d.add(heart(ix, 39, 20, fill=PINK))
        elif icon == "flame":
            d.add(flame(ix, 39, 22, fill=CORAL))
        else:
            d.add(snowflake(ix, 39, 20, stroke=NAVY, sw=1.6))
    # a little star charm hanging from the bar's corner (a decoration, not a button)
    d.add(line(550, 18, 550, 44, stroke=OUT, sw=2))
    d.add(circle(550, 18, 4, fill=LEMON, sw=2))
    d.add(star(550, 66, 22, fill=LEMON, sw=2.5))
    d.add(star(550, 67, 9, fill=WHITE, stroke=None))
    d.add(sparkle(572, 44, 7, fill=WHITE, stroke=OUT, sw=1.2))
    d.save(out(g, "hud_bar"))


def _growth_exp_bar(g):
    # experience bar
    d = Doc(380, 22, anchor=(0, 11))
    fill = d.grad([(0, PINK), (1, CORAL)], 0, 0, 1, 0)
    d.add(rect(1.5, 1.5, 377, 19, 9.5, fill=fill, stroke=OUT, sw=2))
    d.add(rect(8, 4.5, 364, 5, 2.5, fill=WHITE, stroke=None, extra='opacity="0.55"'))
    d.save(out(g, "bar_fill"))
    d = Doc(380, 22, anchor=(0, 11))
    d.add(rect(1.5, 1.5, 377, 19, 9.5, fill="#f1e2d2", stroke=OUT, sw=2))
    d.add(rect(6, 13, 368, 5, 2.5, fill=WHITE, stroke=None, extra='opacity="0.6"'))
    d.save(out(g, "bar_track"))
    # the fever's countdown gauge, in the experience bar's style: a pill track and a fill
    # the game scales from its left-middle
    d = Doc(404, 32)
    d.add(rect(1.5, 1.5, 401, 29, 14.5, fill="#f1e2d2", stroke=OUT, sw=2.5))
    d.add(rect(10, 20, 384, 5, 2.5, fill=WHITE, stroke=None, extra='opacity="0.6"'))
    d.save(out(g, "fever_track"))
    d = Doc(396, 24, anchor=(0, 12))
    fill = d.grad([(0, PINK), (1, LEMON)], 0, 0, 1, 0)
    d.add(rect(1, 1, 394, 22, 11, fill=fill, stroke=OUT, sw=2))
    d.add(rect(8, 4, 380, 5, 2.5, fill=WHITE, stroke=None, extra='opacity="0.55"'))
    d.save(out(g, "fever_fill"))


def _growth_name_plate(g):
    # name plate
    # her name written on the wall like a pinned paper tag: flat, no raised face, no shadow,
    # so it does not read as a button
    d = Doc(200, 60, anchor=(100, 30))
    d.add(path("M14,10 L186,6 L182,52 L18,54 Z", fill=CREAM, stroke=OUT, sw=2))
    d.add(path("M22,44 Q100,40 178,44", stroke=PINK_L, sw=2, extra='stroke-dasharray="2 6"'))
    d.add(circle(100, 9, 4.5, fill=PINK, sw=1.5))
    d.add(heart(36, 31, 14, fill=PINK, sw=1.5))
    d.add(text(110, 31, "ポムリン", 24, fill=PINK, stroke=OUT, sw=5))
    d.add(text(110, 31, "ポムリン", 24, fill=PINK))
    d.save(out(g, "matmc"))


def _growth_buttons(g):
    # buttons
    kw = dict(w=150, h=64, size=20)
    save_pair(svg_root() / g, "btn_album", fill=PINK_L, label="アルバム",
              icon=lambda x, y, s: book_icon(x, y, s), icon_w=24, **kw)
    save_pair(svg_root() / g, "btn_setup", fill=MINT, label="せってい",
              icon=lambda x, y, s: gear_icon(x, y, s), icon_w=24, **kw)
    save_pair(svg_root() / g, "btn_movead", fill=LEMON, label="フィーバー", w=150, h=64, size=19,
              icon=lambda x, y, s: play_icon(x, y, s), icon_w=22)
    # "公式アカウント" does not fit one line at its neighbours' size: two lines, the bubble
    # beside the short first one
    def line_label(d, x, y, w, h, size=19):
        cx, cy = x + w / 2, y + h / 2
        top, bottom = cy - size * 0.47, cy + size * 0.5
        return [speech_bubble(cx - 26, top, 19, fill=WHITE, dots="#7ccf8a"),
                text(cx + 12, top, "公式", size, fill=TEXT),
                text(cx, bottom, "アカウント", size, fill=TEXT)]
    save_pair(svg_root() / g, "btn_line", fill="#c8f0c8", label=None, w=150, h=64, extra_parts=line_label)


def _growth_hint(g):
    # first-run hint panel
    d = Doc(520, 420, anchor=(260, 210))
    d.add(panel(8, 8, 504, 396, r=34, fill=CREAM, border=PINK_L))
    d.add(title_ribbon(260, 46, 260, "あそびかた", fill=PINK, size=28))
    # drawing: an item, a swipe trail and the box
    d.add(rect(40, 92, 440, 176, 22, fill=SKY_L, stroke=None))
    d.add(rect(40, 230, 440, 38, 0, fill=mix(BOX, CREAM, 0.5), stroke=None))
    d.add(path("M110,150 C180,110 250,118 306,176", stroke=PINK, sw=8, extra='stroke-dasharray="2 16"'))
    d.add(poly([(300, 164), (322, 190), (292, 192)], fill=PINK, stroke=OUT, sw=2))
    d.add(circle(100, 152, 26, fill=LEMON))
    d.add(star(100, 152, 14, fill=WHITE))
    d.add(hand_icon(150, 150))
    d.add(heroine(1, 380, 262, 0.62, "s", 1))
    d.add(sparkle(440, 130, 14, fill=WHITE, stroke=OUT, sw=1.5))
    d.add(text(260, 300, "アイテムをなぞって ポムリンに とどけよう！", 21, fill=TEXT))
    d.add(text(260, 342, "・たくさん あげると レベルアップ", 18, fill=TEXT, weight=600))
    d.add(text(260, 372, "・レベルが上がると お話が すすむよ", 18, fill=TEXT, weight=600))
    d.save(out(g, "tyu1"))


def _growth_levelup_banner(g):
    # LEVEL UP! banner
    d = Doc(480, 140, anchor=(240, 70))
    d.add(title_ribbon_big(d, 240, 74, 380, "LEVEL UP!"))
    d.save(out(g, "levelup_banner"))


def _growth_fever(g):
    # FEVER! intro frames
    for i in range(3):
        d = Doc(560, 300, anchor=(280, 150))
        sc = [0.6, 1.08, 1.0][i]
        parts = []
        parts.append(poly(star_pts(280, 150, 150, n=14, inner=0.72, rot=-90 + i * 6),
                          fill=[CORAL_L, LEMON, LEMON][i], stroke=OUT, sw=3))
        parts.append(poly(star_pts(280, 150, 118, n=14, inner=0.78, rot=-77 + i * 6),
                          fill=[WHITE, CORAL_L, PINK_L][i], stroke=None))
        parts.append(text(280, 150, "FEVER!", 92, fill=CORAL, stroke=OUT, sw=8, family=FONT, weight=800))
        parts.append(text(280, 150, "FEVER!", 92, fill=None if False else CORAL, weight=800))
        parts.append(rect(150, 205, 260, 10, 5, fill=WHITE, stroke=None, extra='opacity="0.0"'))
        d.add(group(parts, transform=f"translate(280 150) scale({sc}) translate(-280 -150)"))
        if i >= 1:
            for k in range(8):
                a = math.radians(k * 45 + 20 * i)
                rr = 215 + 20 * (i - 1)
                d.add(sparkle(280 + rr * math.cos(a) * 1.15, 150 + rr * math.sin(a) * 0.55,
                              [14, 20][i - 1] * (0.7 if k % 2 else 1), fill=[PINK, SKY, LEMON, MINT][k % 4],
                              stroke=OUT, sw=1.5))
        d.save(out(g, f"fever_{i + 1}"))


def _growth_noise(g):
    # noise: a soft shimmer flash, mostly transparent
    d = Doc(640, 960)
    rnd = random.Random(3)
    d.add(rect(0, 0, 640, 960, 0, fill=WHITE, stroke=None, extra='opacity="0.12"'))
    for y in range(0, 960, 6):
        if rnd.random() < 0.35:
            d.add(rect(0, y, 640, rnd.choice([2, 3]), 0, fill=rnd.choice([WHITE, LAV, SKY_L]),
                       stroke=None, extra=f'opacity="{f(rnd.uniform(0.15, 0.4))}"'))
    for _ in range(220):
        x, y = rnd.uniform(0, 640), rnd.uniform(0, 960)
        d.add(rect(x, y, rnd.uniform(3, 16), 2, 1, fill=rnd.choice([WHITE, PINK_L, SKY_L, LEMON]), stroke=None,
                   extra=f'opacity="{f(rnd.uniform(0.3, 0.7))}"'))
    d.save(out(g, "noise"))


def book_icon(cx, cy, s):
    r = s / 2
    return (rect(cx - r * 0.8, cy - r, r * 1.6, s, 3, fill=PINK, sw=2)
            + rect(cx - r * 0.8, cy + r * 0.55, r * 1.6, r * 0.45, 2, fill=WHITE, sw=1.5)
            + heart(cx, cy - r * 0.2, r * 0.9, fill=WHITE, sw=1.5))


def gear_d(cx, cy, r, teeth=8, hole=0.34):
    """A cog's outline: square-cut teeth round a body ring, and a round hole cut through it
    (even-odd fill), so it reads as a gear at any size."""
    body, tip = r * 0.72, r
    step = 2 * math.pi / teeth
    half_base, half_tip = step * 0.28, step * 0.2     # a tooth narrows towards its tip
    pt = lambda rr, a: f"{f(cx + rr * math.cos(a))},{f(cy + rr * math.sin(a))}"
    d = []
    for i in range(teeth):
        a = -math.pi / 2 + i * step
        d.append(("M" if i == 0 else "L") + pt(body, a - half_base))
        d.append("L" + pt(tip, a - half_tip) + " L" + pt(tip, a + half_tip) + " L" + pt(body, a + half_base))
        d.append(f"A{f(body)},{f(body)} 0 0 1 " + pt(body, a + step - half_base))
    d.append("Z")
    h = r * hole
    d.append(f"M{f(cx + h)},{f(cy)} A{f(h)},{f(h)} 0 1 0 {f(cx - h)},{f(cy)} A{f(h)},{f(h)} 0 1 0 {f(cx + h)},{f(cy)}Z")
    return " ".join(d)


def gear_icon(cx, cy, s, fill=WHITE, sw=2):
    """The settings gear: a pastel cog with a real hole (what lies under it shows through) and
    a thin ring round the hole for depth."""
    r = s / 2
    return (path(gear_d(cx, cy, r), fill=fill, stroke=OUT, sw=sw, extra='fill-rule="evenodd"')
            + circle(cx, cy, r * 0.54, fill=None, stroke=darken(fill, 0.14), sw=max(1.2, sw * 0.7)))


def hand_icon(cx, cy):
    """A small pointing finger (the player's swipe)."""
    return (path(f"M{cx},{cy} c-6,-4 -12,2 -8,8 l10,16 c-10,-6 -18,2 -12,8 l14,12 c8,8 20,10 30,2 "
                 f"c10,-8 10,-20 4,-30 l-8,-12 c-4,-6 -12,-4 -12,2 c-2,-6 -10,-6 -12,0 c-2,-4 -8,-4 -10,0 Z",
                 fill=SKIN, stroke=OUT, sw=2.5)
            + path(f"M{cx + 8},{cy + 12} l6,10 M{cx + 18},{cy + 8} l6,10", stroke=OUT, sw=1.5))


def title_ribbon_big(d, cx, cy, w, label):
    parts = []
    h = 80
    x, y = cx - w / 2, cy - h / 2
    parts.append(poly([(x + 20, y + 18), (x - 46, y + 18), (x - 24, y + 58), (x - 46, y + 98), (x + 20, y + 98)],
                      fill=darken(CORAL, 0.1)))
    parts.append(poly([(x + w - 20, y + 18), (x + w + 46, y + 18), (x + w + 24, y + 58), (x + w + 46, y + 98), (x + w - 20, y + 98)],
                      fill=darken(CORAL, 0.1)))
    parts.append(rect(x, y, w, h, 16, fill=d.grad([(0, "#ffb07f"), (1, CORAL)])))
    parts.append(rect(x + 14, y + 8, w - 28, 14, 7, fill=WHITE, stroke=None, extra='opacity="0.4"'))
    parts.append(text(cx, cy, label, 58, fill=LEMON, stroke=OUT, sw=7, spacing=2))
    for sx, sy, sr in ((x + 8, y - 6, 16), (x + w - 4, y + 4, 12), (x + w - 40, y - 14, 9)):
        parts.append(sparkle(sx, sy, sr, fill=WHITE, stroke=OUT, sw=1.5))
    return "".join(parts)


def gen_offer():
    g = "growth"
    # the reward offer window
    d = Doc(560, 560, anchor=(280, 280))
    d.add(panel(8, 30, 544, 516, r=36, fill=CREAM, border=LEMON))
    d.add(title_ribbon(280, 44, 330, "ごほうびフィーバー", fill=CORAL, size=30))
    # a little scene: a screen with items raining out of it
    d.add(rect(170, 140, 220, 140, 20, fill=SKY_L))
    d.add(rect(186, 152, 188, 110, 12, fill=WHITE, sw=2.5))
    d.add(play_icon(280, 207, 60, ring=CORAL))
    d.add(rect(258, 280, 44, 14, 4, fill=BOX_SH, sw=2.5))
    rnd = random.Random(5)
    for k in range(9):
        x = 70 + k * 52 + rnd.uniform(-8, 8)
        y = 130 + (k % 3) * 50 + rnd.uniform(-6, 6)
        if 150 < x < 410:
            continue
        c = [PINK, LEMON, SKY, MINT, CORAL][k % 5]
        if k % 2:
            d.add(star(x, y, 16, fill=c))
        else:
            d.add(heart(x, y, 28, fill=c))
    d.add(text(280, 326, "動画を見ると しばらく", 26, fill=TEXT))
    d.add(text(280, 362, "アイテムが たくさん出るよ！", 26, fill=TEXT))
    d.add(rect(70, 390, 420, 2, 1, fill=LEMON, stroke=None))
    d.save(out(g, "movew_panel"))

    save_pair(svg_root() / g, "movep", w=300, h=96, fill=CORAL, label="動画を見る", size=30, text_fill=WHITE,
              icon=lambda x, y, s: play_icon(x, y, s, ring=WHITE, fill=CORAL), icon_w=40)
    for part in (_offer_labels, _offer_ad_note):
        part(g)


def _offer_labels(g):
    # status labels
    def status(name, label, fill, w=320, tx=None, extra=None):
        d = Doc(w, 56, anchor=(w / 2, 28))
        d.add(rect(4, 4, w - 8, 48, 24, fill=fill, sw=2.5))
        if extra:
            d.add(extra)
        d.add(text(tx if tx is not None else w / 2, 28, label, 22, fill=TEXT, anchor="start" if tx is not None else "middle"))
        d.save(out(g, name))

    status("ttc_cooldown", "つぎまで", LAV, tx=62,
           extra=clock_icon(36, 28, 30) + rect(160, 12, 148, 32, 16, fill=WHITE, stroke=None, extra='opacity="0.7"'))
    status("ttc_none", "いまは 動画が ありません", "#eee4dc")
    status("ttc_ready", "じゅんび OK！", MINT, extra=sparkle(38, 28, 14, fill=WHITE, stroke=OUT, sw=1.5)
           + sparkle(282, 28, 14, fill=WHITE, stroke=OUT, sw=1.5))

    for name, label, fill in (("sys_ios", "iOS版", SKY_L), ("sys_other", "Android版", MINT)):
        d = Doc(150, 48, anchor=(75, 24))
        d.add(rect(3, 3, 144, 42, 12, fill=fill, sw=2.5))
        d.add(rect(9, 9, 132, 30, 8, fill=None, stroke=WHITE, sw=2))
        d.add(text(75, 24, label, 22, fill=TEXT))
        d.save(out(g, name))

    def cross(cx, cy, r):
        k = r * 0.38
        return (line(cx - k, cy - k, cx + k, cy + k, stroke=OUT, sw=10) + line(cx + k, cy - k, cx - k, cy + k, stroke=OUT, sw=10)
                + line(cx - k, cy - k, cx + k, cy + k, stroke=WHITE, sw=5) + line(cx + k, cy - k, cx - k, cy + k, stroke=WHITE, sw=5))
    save_round_pair(svg_root() / "ui", "btn_close", 72, PINK, cross)


def _offer_ad_note(g):
    # the small note while a full-screen ad loads (the game writes its text in the middle)
    d = Doc(360, 76, anchor=(180, 38))
    d.add(rect(6, 10, 348, 60, 30, fill=OUT, stroke=None, extra='opacity="0.15"'))
    d.add(rect(4, 4, 352, 60, 30, fill=CREAM, sw=3))
    d.add(rect(12, 12, 336, 44, 22, fill=None, stroke=PINK_L, sw=2.5, extra='stroke-dasharray="2 8"'))
    d.add(sparkle(32, 34, 11, fill=LEMON, stroke=OUT, sw=1.5))
    d.add(sparkle(328, 34, 11, fill=LEMON, stroke=OUT, sw=1.5))
    d.save(out("ui", "ad_wait"))


def clock_icon(cx, cy, s):
    r = s / 2
    return (circle(cx, cy, r, fill=WHITE, sw=2.5) + line(cx, cy, cx, cy - r * 0.6, stroke=OUT, sw=2.5)
            + line(cx, cy, cx + r * 0.45, cy + r * 0.15, stroke=OUT, sw=2.5))


# =====================================================================================
# story screens
# =====================================================================================
def gen_story():
    g = "story"
    for name, fn in bd.STORY.items():
        fn().save(out(g, name))
    for part in (_story_textbox, _story_next, _story_choices, _story_choice_help, _story_curtain, _story_transform,
                 _story_up, _story_box_opening, _story_adv_dots, _story_end_plate, _story_fin, _story_epilogue):
        part(g)


def _story_textbox(g):
    # dialogue box with a name tab
    d = Doc(600, 230)
    d.add(rect(6, 38, 588, 186, 26, fill=OUT, stroke=None, extra='opacity="0.18"'))
    d.add(rect(4, 30, 588, 186, 26, fill=CREAM, extra='fill-opacity="0.96"'))
    d.add(rect(14, 40, 568, 166, 18, fill=None, stroke=PINK_L, sw=4))
    d.add(rect(26, 6, 170, 46, 23, fill=PINK))
    d.add(rect(34, 11, 154, 12, 6, fill=WHITE, stroke=None, extra='opacity="0.4"'))
    d.add(text(111, 29, "ポムリン", 24, fill=WHITE, stroke=OUT, sw=4))
    d.add(heart(560, 188, 16, fill=PINK_L, stroke=None))
    d.save(out(g, "textbox"))


def _story_next(g):
    # next indicator
    d = Doc(40, 40, anchor=(20, 20))
    for k in range(3):
        d.add(circle(8 + k * 12, 22, 4.5, fill=PINK, sw=2))
    d.save(out(g, "next_1"))
    d = Doc(40, 40, anchor=(20, 20))
    d.add(ellipse(20, 34, 9, 3, fill=OUT, stroke=None, extra='opacity="0.2"'))
    d.add(poly([(8, 12), (32, 12), (20, 28)], fill=PINK, sw=2.5))
    d.save(out(g, "next_2"))


def _story_choices(g):
    # choice buttons: the game writes the answer, the button's main text, in the wide pale
    # slot (y 30..64 of the resting face); the direction is the icon, the colour and the
    # small tag above the slot
    for key, label, fill, icon in (
            ("cu", "キュート", PINK, lambda x, y, s: heart(x, y, s, fill=PINK_L, sw=2.5)),
            ("pa", "パッション", CORAL, lambda x, y, s: flame(x, y, s, fill=LEMON, inner=WHITE, sw=2.5)),
            ("co", "クール", SKY, lambda x, y, s: snowflake(x, y, s, stroke=NAVY, sw=2.2))):
        def extra(d, x, y, w, h, icon=icon, fill=fill, label=label):
            return [circle(x + 40, y + h / 2, 27, fill=WHITE, sw=2.5, extra='fill-opacity="0.85"'),
                    icon(x + 40, y + h / 2, 32),
                    text(x + 84, y + 12, label, 14, fill=WHITE, anchor="start", stroke=OUT, sw=3.5),
                    rect(x + 78, y + 22, w - 96, 34, 17, fill=WHITE, stroke=None, extra='opacity="0.8"'),
                    sparkle(x + w - 22, y + 12, 7, fill=WHITE)]
        save_pair(svg_root() / g, f"btn_{key}", w=460, h=88, fill=fill, label="", r=24, extra_parts=extra)


def _story_choice_help(g):
    # choice help panel
    d = Doc(520, 400, anchor=(260, 200))
    d.add(panel(8, 8, 504, 376, r=34, fill=CREAM, border=LAV))
    d.add(title_ribbon(260, 44, 240, "えらぶと…？", fill=SKY, size=28))
    for k, (c, lab) in enumerate(((PINK, "キュート"), (CORAL, "パッション"), (SKY, "クール"))):
        x = 100 + k * 160
        d.add(path(f"M260,250 Q{(260 + x) / 2},{200} {x},150", stroke=c, sw=8))
        d.add(circle(x, 140, 34, fill=lighten(c, 0.5)))
        if k == 0:
            d.add(heart(x, 140, 30, fill=PINK))
        elif k == 1:
            d.add(flame(x, 140, 32, fill=CORAL))
        else:
            d.add(snowflake(x, 140, 30))
        d.add(text(x, 194, lab, 18, fill=TEXT))
    d.add(cardboard_box(260, 286, 70, 40))
    d.add(text(260, 320, "えらんだ道で", 24, fill=TEXT))
    d.add(text(260, 354, "ポムリンの 未来が かわるよ！", 24, fill=TEXT))
    d.save(out(g, "tyu2"))


def _story_curtain(g):
    # scene opening transition: a curtain of soft circles closing, then opening. The closed
    # and the opening frame have their `_around` picture: the same curtain on over the
    # margins (x -960..1600, y -240..1200, cut out where the stage is), so on a screen wider
    # or taller than the stage the wipe covers the whole glass and not only a box in the
    # middle of the new scene.
    cols = [PINK_L, LEMON, SKY_L, MINT, LAV, CORAL_L]
    ax0, ay0, aw, ah = -960, -240, 2560, 1440

    def curtain(i, k, rows, columns):
        parts = []
        for row in rows:
            for col in columns:
                x = col * 80 + (40 if row % 2 else 0)
                y = row * 80
                # opening frame: circles shrink from the centre outward (the far ones stay
                # no larger than the closed curtain's)
                kk = k
                if i == 3:
                    dist = math.hypot(x - 320, y - 480) / 580
                    kk = min(1.12, 0.2 + 0.9 * dist)
                r = 52 * kk
                if r > 2:
                    parts.append(circle(x, y, r, fill=cols[(row + col) % len(cols)], stroke=None))
                    if r > 20:
                        parts.append(circle(x - r * 0.35, y - r * 0.35, r * 0.18, fill=WHITE, stroke=None, extra='opacity="0.5"'))
        return "".join(parts)

    for i, k in enumerate([0.35, 0.75, 1.12, 0.55]):
        d = Doc(640, 960)
        if i == 2:
            d.add(rect(0, 0, 640, 960, 0, fill=CREAM, stroke=None))
        d.add(curtain(i, k, range(13), range(9)))
        d.save(out(g, f"trans_{i + 1}"))
        if i < 2:   # the closing frames have none: the margins fade to the closed curtain
            continue
        around = Doc(aw, ah)
        cut = around.uid("cut")
        around.defs.append(f'<clipPath id="{cut}"><path clip-rule="evenodd" d="M{ax0},{ay0} h{aw} v{ah} h{-aw}Z '
                           f'M0,0 V960 H640 V0Z"/></clipPath>')
        body = (rect(ax0, ay0, aw, ah, 0, fill=CREAM, stroke=None) if i == 2 else "") + \
            curtain(i, k, range(-4, 17), range(-13, 21))
        around.add(f'<g transform="translate({-ax0} {-ay0})"><g clip-path="url(#{cut})">{body}</g></g>')
        around.save(out(g, f"trans_{i + 1}_around"))


def _story_transform(g):
    # the shimmering blue transform, before the last cool scene
    for i in range(4):
        d = Doc(640, 960)
        cover = [0.25, 0.55, 0.9, 0.4][i]
        d.add(rect(0, 0, 640, 960, 0, fill=d.grad([(0, SKY_L, cover), (0.5, SKY, cover * 0.6), (1, NAVY, cover * 0.8)], 0.5, 0.5, 0.75, radial=True), stroke=None))
        for k in range(3):
            rr = 120 + k * 140 + i * 50
            d.add(circle(320, 480, rr, fill=None, stroke=WHITE, sw=6 - k, extra=f'opacity="{f(0.7 - 0.18 * k)}"'))
        rnd = random.Random(100 + i)
        for _ in range(30 + 10 * i):
            x, y = rnd.uniform(10, 630), rnd.uniform(10, 950)
            d.add(sparkle(x, y, rnd.uniform(6, 18), fill=rnd.choice([WHITE, SKY_L, LEMON]), extra='opacity="0.9"'))
        for k in range(8):
            a = math.radians(k * 45 + i * 11)
            d.add(line(320 + 60 * math.cos(a), 480 + 60 * math.sin(a), 320 + (300 + 60 * i) * math.cos(a),
                       480 + (300 + 60 * i) * math.sin(a), stroke=WHITE, sw=5, extra='opacity="0.45"'))
        d.add(snowflake(320, 480, 80 + 30 * i, fill=WHITE, stroke=WHITE, sw=4))
        d.save(out(g, f"hen_{i + 1}"))


def _story_up(g):
    # "UP!" rising sparkle
    for i in range(3):
        d = Doc(300, 300, anchor=(150, 150))
        y = [190, 150, 110][i]
        op = [0.7, 1, 0.85][i]
        parts = [poly([(150, y - 95), (205, y - 40), (175, y - 40), (175, y - 10), (125, y - 10), (125, y - 40), (95, y - 40)], fill=LEMON),
                 text(150, y + 28, "UP!", 64, fill=PINK, stroke=OUT, sw=7)]
        for k in range(5):
            a = math.radians(-90 + (k - 2) * 36)
            rr = 100 + i * 20
            parts.append(sparkle(150 + rr * math.cos(a), y + 20 + rr * math.sin(a) * 0.7, [8, 14, 10][i], fill=[SKY, PINK, LEMON, MINT, CORAL][k], stroke=OUT, sw=1.5))
        d.add(group(parts, opacity=op))
        d.save(out(g, f"effect_up_{i + 1}"))


def _story_box_opening(g):
    # the opening transition: the box lid opening from inside
    for i, gap in enumerate([0, 90, 300, 560]):
        d = Doc(640, 960)
        if gap < 600:
            half = (640 - gap) / 2
            tilt = [0, 40, 120, 200][i]
            lf = [(0, 0), (half, tilt), (half, 960 - tilt), (0, 960)]
            rf = [(640, 0), (640 - half, tilt), (640 - half, 960 - tilt), (640, 960)]
            if gap:
                glow = [0, 0.85, 0.55, 0.25][i]
                d.add(rect(half - 20, 0, gap + 40, 960, 0, fill=d.grad([(0, LEMON, 0), (0.5, WHITE, glow), (1, LEMON, 0)], 0, 0, 1, 0), stroke=None))
            for pts, shade in ((lf, BOX), (rf, mix(BOX, BOX_SH, 0.35))):
                d.add(poly(pts, fill=shade, sw=4))
            for pts in (lf, rf):
                (x0, y0), (x1, y1) = pts[0], pts[1]
                d.add(poly([(x0, 420), (x1, 420 + (y1 - y0) * 0.1), (x1, 540 - (y1 - y0) * 0.1), (x0, 540)], fill=TAPE, stroke=None, extra='opacity="0.9"'))
            if gap == 0:
                d.add(line(320, 0, 320, 960, sw=4))
                d.add(rect(250, 380, 140, 200, 6, fill=TAPE, sw=3))
                d.add(text(320, 480, "ポムリン", 40, fill=PINK, stroke=WHITE, sw=6))
            for k in range(5):
                y = 120 + k * 180
                if not (380 < y < 580):
                    d.add(line(30, y, min(half - 30, 130), y + 6, stroke=BOX_SH, sw=3))
        for _ in range(i * 3):
            pass
        if i >= 2:
            for k in range(6):
                d.add(sparkle(320 + (k - 2.5) * 60, 200 + (k % 3) * 260, 14, fill=WHITE, stroke=OUT, sw=1.5))
        d.save(out(g, f"op_{i + 1}"))


def _story_adv_dots(g):
    # advancing dots
    for i in range(3):
        d = Doc(200, 120, anchor=(100, 60))
        for k in range(3):
            up = 22 if k == i else 0
            d.add(ellipse(50 + k * 50, 92, 14, 4, fill=OUT, stroke=None, extra='opacity="0.18"'))
            c = [PINK, CORAL, SKY][k]
            d.add(circle(50 + k * 50, 70 - up, 16, fill=c))
            d.add(circle(45 + k * 50, 65 - up, 5, fill=WHITE, stroke=None, extra='opacity="0.7"'))
        d.save(out(g, f"adv_{i + 1}"))


def _story_end_plate(g):
    # the plate under an ending's title ("END n" and its name): cream, in the panels' outline
    d = Doc(540, 76)
    d.add(rect(4, 6, 534, 68, 34, fill=OUT, stroke=None, extra='opacity="0.18"'))
    d.add(rect(2, 2, 534, 68, 34, fill=CREAM, sw=3))
    d.add(rect(12, 10, 514, 52, 26, fill=None, stroke=PINK_L, sw=2, extra='stroke-dasharray="2 7"'))
    d.save(out(g, "end_plate"))


def _story_fin(g):
    # the closing card of an ending: it sits above her head, under the title card; the game writes タップしてね
    # on its lower band
    d = Doc(520, 200, anchor=(260, 100))
    d.add(rect(40, 30, 440, 160, 40, fill=OUT, stroke=None, extra='opacity="0.18"'))
    d.add(rect(36, 22, 448, 160, 40, fill=CREAM, sw=3))
    d.add(rect(48, 34, 424, 136, 32, fill=None, stroke=PINK_L, sw=3, extra='stroke-dasharray="2 10"'))
    d.add(title_ribbon(260, 78, 340, "おしまい", fill=PINK, size=48))
    for x, y, r in ((64, 40, 16), (458, 44, 13), (440, 160, 12), (82, 158, 10)):
        d.add(sparkle(x, y, r, fill=LEMON, stroke=OUT, sw=1.5))
    d.add(heart(260, 22, 30, fill=PINK))
    d.save(out(g, "fin"))


def _story_epilogue(g):
    # the epilogue's closing picture
    d = Doc(640, 960)
    d.add(rect(0, 0, 640, 960, 0, fill=d.grad([(0, "#ffe6c2"), (1, PINK_L)]), stroke=None))
    d.add(burst_rays(d, 320, 420, 20, 900, WHITE, "#ffe6c2"))
    d.add(rect(0, 0, 640, 960, 0, fill=d.grad([(0, WHITE, 0.8), (1, WHITE, 0)], 0.5, 0.44, 0.5, radial=True), stroke=None))
    d.add(heart(320, 300, 220, fill=PINK, sw=4))
    d.add(heart(320, 300, 160, fill=PINK_L, stroke=None))
    d.add(heart(320, 300, 90, fill=WHITE, stroke=None))
    d.add(title_ribbon(320, 230, 380, "また あした！", fill=CORAL, size=50))
    d.add(ellipse(320, 800, 190, 34, fill=mix(PINK_L, CREAM, 0.4), sw=3))
    rnd = random.Random(12)
    for _ in range(20):
        d.add(sparkle(rnd.uniform(20, 620), rnd.uniform(20, 820), rnd.uniform(8, 16), fill=rnd.choice([WHITE, LEMON, SKY_L])))
    # a new day: little Pomrin again, laughing in her box
    d.add(heroine(1, 320, 812, 1.45, "a", 2))
    d.add(rect(0, 860, 640, 100, 0, fill=PINK_L, stroke=None, extra='opacity="0.5"'))
    d.save(out(g, "epi_close"))


# =====================================================================================
# album UI
# =====================================================================================
def polka_bg(d, base, dot, step=64, r=7):
    parts = [rect(0, 0, 640, 960, 0, fill=base, stroke=None)]
    for y in range(step // 2, 960, step):
        for x in range(step // 2 + (y // step % 2) * (step // 2), 640 + step, step):
            parts.append(circle(x, y, r, fill=dot, stroke=None, extra='opacity="0.6"'))
    return "".join(parts)


def hole_frame(w, h, hx, hy, hw, hh, hr, fill, shadow=False, dx=0, dy=0):
    """An outlined frame shape with a see-through rounded hole (or its flat shadow)."""
    paint = (f'fill="{OUT}" fill-opacity="0.2" stroke="none"' if shadow else
             f'fill="{fill}" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"')
    return (f'<path transform="translate({dx} {dy})" fill-rule="evenodd" d="M14,0 H{w - 14} A14,14 0 0 1 {w},14 V{h - 14} A14,14 0 0 1 {w - 14},{h} H14 A14,14 0 0 1 0,{h - 14} V14 A14,14 0 0 1 14,0 Z '
            f'M{hx + hr},{hy} H{hx + hw - hr} A{hr},{hr} 0 0 1 {hx + hw},{hy + hr} V{hy + hh - hr} A{hr},{hr} 0 0 1 {hx + hw - hr},{hy + hh} '
            f'H{hx + hr} A{hr},{hr} 0 0 1 {hx},{hy + hh - hr} V{hy + hr} A{hr},{hr} 0 0 1 {hx + hr},{hy} Z" '
            f'{paint}/>')


def gen_albumui():
    g = "albumui"
    d = Doc(640, 960)
    d.add(polka_bg(d, LAV, WHITE))
    d.add(rect(0, 0, 640, 110, 0, fill=mix(LAV, WHITE, 0.5), stroke=None))
    d.add(line(0, 110, 640, 110, stroke=OUT, sw=3))
    for k in range(0, 640, 40):
        d.add(rect(k, 100, 20, 10, 0, fill=PINK_L, stroke=None))
    d.add(title_ribbon(320, 56, 250, "アルバム", fill=PINK, size=36))
    d.add(heart(70, 56, 40, fill=PINK_L) + star(570, 56, 20, fill=LEMON))
    d.add(sparkle(120, 30, 10, fill=WHITE) + sparkle(520, 84, 8, fill=WHITE))
    # stickers in the margin under the page
    d.add(heart(60, 820, 34, fill=PINK) + star(580, 815, 20, fill=SKY_L) + sparkle(130, 840, 11, fill=WHITE)
          + sparkle(510, 838, 9, fill=WHITE))
    d.add(rect(0, 860, 640, 100, 0, fill=mix(LAV, OUT, 0.08), stroke=None))
    d.save(out(g, "bg"))
    for part in (_albumui_page, _albumui_dots, _albumui_frame):
        part(g)


def _albumui_page(g):
    # scrapbook page
    d = Doc(620, 640)
    d.add(rect(12, 16, 600, 616, 18, fill=OUT, stroke=None, extra='opacity="0.18"'))
    d.add(rect(6, 6, 600, 616, 18, fill=CREAM))
    for y in range(60, 600, 40):
        d.add(line(30, y, 582, y, stroke=PINK_L, sw=1.5, extra='opacity="0.7"'))
    for x in (40, 306, 572):
        pass
    # binding rings on the left
    for k in range(6):
        y = 70 + k * 100
        d.add(circle(22, y, 9, fill=WHITE, sw=2.5))
    # corner tapes
    for (x, y, a, c) in ((64, 20, -25, PINK_L), (556, 20, 25, SKY_L), (64, 610, 25, MINT), (556, 610, -25, LEMON)):
        d.add(rect(-40, -12, 80, 24, 3, fill=c, sw=2, extra=f'transform="translate({x} {y}) rotate({a})" fill-opacity="0.9"'))
    d.save(out(g, "page_frame"))


def _albumui_dots(g):
    # page indicator dots
    for i in range(3):
        d = Doc(200, 40, anchor=(100, 20))
        for k in range(3):
            on = k == i
            d.add(circle(60 + k * 40, 20, 12 if on else 8, fill=PINK if on else WHITE, sw=2.5))
        d.save(out(g, f"st_{i + 1}"))

    save_round_pair(svg_root() / g, "btn_left", 80, LEMON, lambda x, y, r: arrow(x, y, r * 1.1, left=True, fill=WHITE, sw=2.5))
    save_round_pair(svg_root() / g, "btn_right", 80, LEMON, lambda x, y, r: arrow(x, y, r * 1.1, left=False, fill=WHITE, sw=2.5))
    save_pair(svg_root() / g, "btn_back", w=180, h=76, fill=CREAM, label="もどる", size=26,
              icon=lambda x, y, s: arrow(x, y, s, left=True, fill=PINK, sw=2), icon_w=26)
    save_pair(svg_root() / g, "btn_share", w=180, h=76, fill=SKY, label="シェア", size=26, text_fill=WHITE,
              icon=lambda x, y, s: share_icon(x, y, s), icon_w=26)
    save_pair(svg_root() / g, "btn_detail", w=180, h=76, fill=MINT, label="くわしく", size=24,
              icon=lambda x, y, s: loupe_icon(x, y, s), icon_w=24)
    save_pair(svg_root() / g, "btn_bonus", w=180, h=76, fill=PINK, label="おまけ", size=26, text_fill=WHITE,
              icon=lambda x, y, s: gift_icon(x, y, s), icon_w=26)


def _albumui_frame(g):
    # frame around a shown picture: a see-through 520 x 680 hole at (20, 20)
    d = Doc(560, 720, anchor=(280, 360))
    d.add(hole_frame(556, 716, 20, 20, 516, 676, 8, WHITE, shadow=True, dx=3, dy=4))
    d.add(hole_frame(556, 716, 20, 20, 516, 676, 8, WHITE))
    d.add(rect(9, 9, 538, 698, 10, fill=None, stroke=PINK_L, sw=4))
    d.add(rect(20, 20, 516, 676, 8, fill=None, stroke=OUT, sw=2))
    d.add(rect(230, -2, 100, 30, 4, fill=PINK_L, sw=2, extra='fill-opacity="0.9"'))
    d.add(heart(530, 694, 30, fill=PINK))
    d.save(out(g, "viewer_frame"))

    # the soft lower edge of the viewer's dim (#3a2c28 at a0), fading out over the page
    d = Doc(640, 36)
    d.add(rect(0, 0, 640, 36, 0, fill=d.grad([(0, "#3a2c28", 160 / 255.0), (0.45, "#3a2c28", 0.28), (1, "#3a2c28", 0)]),
               stroke=None))
    d.save(out(g, "dim_edge"))

    d = Doc(260, 52, anchor=(130, 26))
    d.add(rect(4, 4, 252, 44, 22, fill=OUT, stroke=None, extra='opacity="0.55"'))
    d.add(text(130, 26, "タップでとじる", 22, fill=WHITE))
    d.save(out(g, "detail_hint"))


def share_icon(cx, cy, s):
    r = s / 2
    return (line(cx - r * 0.5, cy, cx + r * 0.5, cy - r * 0.6, stroke=OUT, sw=3) + line(cx - r * 0.5, cy, cx + r * 0.5, cy + r * 0.6, stroke=OUT, sw=3)
            + circle(cx - r * 0.5, cy, r * 0.32, fill=WHITE, sw=2) + circle(cx + r * 0.5, cy - r * 0.6, r * 0.32, fill=WHITE, sw=2)
            + circle(cx + r * 0.5, cy + r * 0.6, r * 0.32, fill=WHITE, sw=2))


def loupe_icon(cx, cy, s):
    r = s / 2
    return (line(cx + r * 0.3, cy + r * 0.3, cx + r, cy + r, stroke=OUT, sw=5)
            + circle(cx - r * 0.15, cy - r * 0.15, r * 0.6, fill=WHITE, sw=2.5))


def gift_icon(cx, cy, s):
    r = s / 2
    return (rect(cx - r * 0.85, cy - r * 0.3, r * 1.7, r * 1.2, 3, fill=LEMON, sw=2)
            + rect(cx - r, cy - r * 0.6, r * 2, r * 0.4, 3, fill=LEMON, sw=2)
            + rect(cx - r * 0.18, cy - r * 0.6, r * 0.36, r * 1.5, 0, fill=WHITE, sw=1.5)
            + ribbon_bow(cx, cy - r * 0.75, r * 1.0, fill=WHITE, sw=1.5))


# =====================================================================================
# settings
# =====================================================================================
def gen_settings():
    g = "settings"
    d = Doc(640, 960)
    d.add(polka_bg(d, MINT, WHITE, step=56, r=6))
    d.add(panel(40, 170, 560, 660, r=40, fill=CREAM, border=MINT))
    d.add(title_ribbon(320, 110, 280, "せってい", fill=SKY, size=40))
    d.add(gear_icon(92, 112, 46, fill=LEMON, sw=3))
    d.add(gear_icon(548, 112, 36, fill=PINK_L, sw=2.5))
    d.add(rect(0, 860, 640, 100, 0, fill=darken(MINT, 0.05), stroke=None))
    d.save(out(g, "bg"))

    kw = dict(w=420, h=90, size=30)
    sp = lambda on: (lambda x, y, s: speaker(x, y, s, on=on, fill=WHITE, sw=2.5))
    button_doc(w=420, h=90, pressed=False, fill=LEMON, label="サウンド ON", size=30, icon=sp(True), icon_w=40).save(out(g, "btn_sound_on"))
    button_doc(w=420, h=90, pressed=False, fill="#e6ddd6", label="サウンド OFF", size=30, icon=sp(False), icon_w=40).save(out(g, "btn_sound_off"))
    save_pair(svg_root() / g, "btn_review", fill=PINK_L, label="レビューを書く", icon=lambda x, y, s: star(x, y, s / 2, fill=LEMON, sw=2.5), icon_w=36, **kw)
    save_pair(svg_root() / g, "btn_site", fill=SKY_L, label="公式サイト", icon=lambda x, y, s: house_icon(x, y, s), icon_w=36, **kw)
    save_pair(svg_root() / g, "btn_privacy", fill=LAV, label="プライバシーポリシー",
              icon=lambda x, y, s: doc_icon(x, y, s), icon_w=36, **kw)
    save_pair(svg_root() / g, "btn_back", fill=CREAM, label="もどる", icon=lambda x, y, s: arrow(x, y, s, left=True, fill=PINK, sw=2.5), icon_w=36, **kw)
    # The transfer code: two half-width buttons on the screen, and the window's buttons.
    half = dict(w=250, h=84, size=24)
    save_pair(svg_root() / g, "btn_code_show", fill=MINT, label="引き継ぎコード", **half)
    save_pair(svg_root() / g, "btn_code_enter", fill=LEMON, label="コードを入力", **half)
    save_pair(svg_root() / g, "btn_copy", fill=SKY_L, label="コピー", **half)
    save_pair(svg_root() / g, "btn_paste", fill=SKY_L, label="はりつけ", **half)
    save_pair(svg_root() / g, "btn_ok", fill=PINK_L, label="けってい", **half)
    save_pair(svg_root() / g, "btn_yes", fill=PINK_L, label="おきかえる", **half)
    save_pair(svg_root() / g, "btn_no", fill=CREAM, label="やめる", **half)
    d = Doc(540, 480, anchor=(270, 240))
    d.add(panel(8, 30, 524, 440, r=36, fill=CREAM, border=MINT))
    d.add(line(90, 150, 450, 150, stroke=MINT, sw=3, extra='stroke-dasharray="2 10"'))
    d.save(out(g, "transfer_panel"))


def house_icon(cx, cy, s):
    r = s / 2
    return (poly([(cx - r, cy - r * 0.05), (cx, cy - r * 0.9), (cx + r, cy - r * 0.05)], fill=CORAL_L, sw=2.5)
            + rect(cx - r * 0.7, cy - r * 0.1, r * 1.4, r * 0.95, 3, fill=WHITE, sw=2.5)
            + rect(cx - r * 0.18, cy + r * 0.3, r * 0.36, r * 0.55, 2, fill=BOX_SH, sw=2))


def doc_icon(cx, cy, s):
    r = s / 2
    return (poly([(cx - r * 0.75, cy - r), (cx + r * 0.35, cy - r), (cx + r * 0.75, cy - r * 0.6), (cx + r * 0.75, cy + r), (cx - r * 0.75, cy + r)], fill=WHITE, sw=2.5)
            + "".join(line(cx - r * 0.45, cy - r * 0.3 + k * r * 0.4, cx + r * 0.45, cy - r * 0.3 + k * r * 0.4, stroke=LAV, sw=2.5) for k in range(3)))


# =====================================================================================
# ending ("thank you" screen), start-up title
# =====================================================================================
def gen_ending():
    g = "ui"
    d = Doc(640, 960)
    d.add(rect(0, 0, 640, 960, 0, fill=d.grad([(0, "#ffe9cf"), (1, PINK_L)]), stroke=None))
    d.add(burst_rays(d, 320, 300, 20, 900, WHITE, "#ffe9cf"))
    d.add(rect(0, 0, 640, 960, 0, fill=d.grad([(0, WHITE, 0.7), (1, WHITE, 0)], 0.5, 0.3, 0.6, radial=True), stroke=None))
    d.add(bd.bunting(40, [PINK_L, LEMON, SKY_L, MINT, CORAL_L], sag=24))
    rnd = random.Random(44)
    for _ in range(16):
        x, y = rnd.uniform(20, 620), rnd.uniform(120, 840)
        if rnd.random() < 0.5:
            d.add(heart(x, y, rnd.uniform(14, 26), fill=rnd.choice([PINK, PINK_L, CORAL_L]), sw=1.5))
        else:
            d.add(sparkle(x, y, rnd.uniform(8, 15), fill=WHITE))
    # the meadow she stands on (the game places her in the middle, her box on the ground)
    d.add(path("M-10,712 Q320,670 650,712 V970 H-10Z", fill=mix(PINK_L, WHITE, 0.3), stroke=OUT, sw=3))
    d.add(ellipse(320, 716, 150, 18, fill=OUT, stroke=None, extra='opacity="0.13"'))
    d.add(bd.flower(70, 730, 1.1, PINK))
    d.add(bd.flower(560, 726, 1.1, PINK))
    d.add(bd.flower(600, 745, 0.9, LEMON, CORAL))
    d.save(out(g, "ending_bg"))

    d = Doc(540, 480, anchor=(270, 240))
    d.add(panel(8, 30, 524, 440, r=36, fill=CREAM, border=PINK_L))
    d.add(heart(270, 52, 70, fill=PINK, sw=3))
    d.add(text(270, 150, "ポムリンを 育ててくれて", 30, fill=TEXT))
    d.add(text(270, 196, "ありがとう！", 38, fill=PINK, stroke=OUT, sw=0))
    d.add(line(90, 240, 450, 240, stroke=PINK_L, sw=3, extra='stroke-dasharray="2 10"'))
    d.add(text(270, 280, "よかったら レビューを", 24, fill=TEXT, weight=700))
    d.add(text(270, 314, "おねがいします", 24, fill=TEXT, weight=700))
    for k in range(5):
        d.add(star(190 + k * 40, 366, 16, fill=LEMON))
    d.save(out(g, "review_panel"))

    save_pair(svg_root() / g, "btn_review", w=300, h=86, fill=PINK, label="レビューを書く", size=26, text_fill=WHITE,
              icon=lambda x, y, s: star(x, y, s / 2, fill=LEMON, sw=2.5), icon_w=30)
    save_pair(svg_root() / g, "btn_later", w=200, h=76, fill=CREAM, label="あとで", size=24)
    save_pair(svg_root() / g, "btn_again", w=420, h=110, fill=CORAL, label="もう一度 育てる", size=34, text_fill=WHITE,
              icon=lambda x, y, s: heart(x, y, s, fill=PINK_L, sw=2.5), icon_w=40)


def gen_promo():
    d = Doc(600, 560)
    ring = ("M28,2 H572 A26,26 0 0 1 598,28 V526 A26,26 0 0 1 572,552 H28 A26,26 0 0 1 2,526 V28 A26,26 0 0 1 28,2 Z "
            "M30,70 V520 H570 V70 Z")
    d.add(f'<path fill-rule="evenodd" d="{ring}" fill="{OUT}" fill-opacity="0.18" transform="translate(0 6)"/>')
    d.add(f'<path fill-rule="evenodd" d="{ring}" fill="{CREAM}" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>')
    d.add(rect(12, 12, 576, 50, 20, fill=PINK_L, stroke=None))
    d.add(rect(30, 70, 540, 450, 0, fill=None, stroke=OUT, sw=3))
    d.add(text(300, 38, "おすすめアプリ", 28, fill=TEXT))
    d.add(star(172, 38, 12, fill=LEMON) + star(428, 38, 12, fill=LEMON))
    d.add(heart(50, 538, 16, fill=PINK, sw=1.5) + heart(550, 538, 16, fill=PINK, sw=1.5))
    d.save(out("promo", "frame"))

    # house picture in the window's hole (540 x 450) where there is no page to show
    d = Doc(540, 450)
    d.add(rect(0, 0, 540, 450, 0, fill=d.grad([(0, "#cfeafc"), (0.6, "#fff3f7"), (1, PINK_L)]), stroke=None))
    d.add(burst_rays(d, 150, 250, 18, 700, WHITE, "#e4f3fd"))
    d.add(path("M0,380 Q140,340 270,372 Q400,400 540,360 V450 H0 Z", fill="#c9ecb8", sw=3))
    rnd = random.Random(21)
    for _ in range(12):
        d.add(sparkle(rnd.uniform(16, 524), rnd.uniform(16, 300), rnd.uniform(6, 12), fill=rnd.choice([WHITE, LEMON, PINK_L])))
    d.add(ellipse(150, 404, 84, 12, fill=OUT, stroke=None, extra='opacity="0.15"'))
    d.add(heroine(1, 150, 406, 1.25, "a", 2))
    # the logo, small
    d.add(rect(286, 60, 230, 120, 30, fill=WHITE, sw=3))
    d.add(title_ribbon(401, 62, 110, "育成！", fill=CORAL, size=20))
    # the name sits centred on the card (x 286..516) with a clear margin each side, its
    # letters a little apart so their outlines do not run into each other
    for k, ch in enumerate("ポムリン"):
        x, y = 401 + (k - 1.5) * 45, 136 + (-4 if k % 2 else 3)
        col = [PINK, CORAL, SKY, PINK][k]
        d.add(text(x, y, ch, 42, fill=col, stroke=OUT, sw=6))
        d.add(text(x, y, ch, 42, fill=col))
    d.add(circle(502, 172, 22, fill=LEMON, sw=3))
    d.add(text(502, 173, "２", 28, fill=CORAL, stroke=OUT, sw=5) + text(502, 173, "２", 28, fill=CORAL))
    d.add(rect(280, 214, 240, 96, 22, fill=CREAM, sw=3))
    d.add(text(400, 246, "ポムリンの 未来は", 22, fill=TEXT))
    d.add(text(400, 280, "まだまだ あるよ！", 24, fill=PINK, stroke=OUT, sw=4) + text(400, 280, "まだまだ あるよ！", 24, fill=PINK))
    d.add(heart(474, 338, 22, fill=PINK) + star(510, 330, 12, fill=LEMON) + star(300, 340, 10, fill=SKY))
    d.save(out("promo", "house"))


def gen_title():
    d = Doc(640, 960)
    d.add(rect(0, 0, 640, 960, 0, fill=d.grad([(0, "#cfeafc"), (0.55, "#fff3f7"), (1, PINK_L)]), stroke=None))
    d.add(burst_rays(d, 320, 300, 24, 900, WHITE, "#e4f3fd"))
    d.add(rect(0, 0, 640, 960, 0, fill=d.grad([(0, WHITE, 0.7), (1, WHITE, 0)], 0.5, 0.3, 0.6, radial=True), stroke=None))
    d.add(cloud(110, 520, 180) + cloud(540, 560, 150))
    d.add(bd.hills(700, "#d7f0c6", "#c2e8b4"))
    rnd = random.Random(8)
    for _ in range(18):
        x, y = rnd.uniform(20, 620), rnd.uniform(20, 480)
        d.add(sparkle(x, y, rnd.uniform(7, 15), fill=rnd.choice([WHITE, LEMON, PINK_L])))
    # logo
    d.add(rect(70, 170, 500, 230, 60, fill=OUT, stroke=None, extra='opacity="0.15"'))
    d.add(path("M110,160 H530 Q580,160 580,210 V330 Q580,380 530,380 H110 Q60,380 60,330 V210 Q60,160 110,160Z", fill=WHITE, sw=4))
    d.add(rect(76, 176, 488, 188, 40, fill=None, stroke=PINK_L, sw=6, extra='stroke-dasharray="2 14"'))
    d.add(title_ribbon(320, 172, 190, "育成！", fill=CORAL, size=34))
    letters = "ポムリン"
    cols = [PINK, CORAL, SKY, PINK]
    for k, ch in enumerate(letters):
        x = 168 + k * 100
        y = 292 + (-10 if k % 2 else 6)
        d.add(text(x, y, ch, 104, fill=cols[k], stroke=OUT, sw=12, extra=f'transform="rotate({[-6, 4, -3, 6][k]} {x} {y})"'))
        d.add(text(x, y, ch, 104, fill=cols[k], extra=f'transform="rotate({[-6, 4, -3, 6][k]} {x} {y})"'))
    d.add(circle(560, 372, 44, fill=LEMON, sw=4))
    d.add(text(560, 374, "２", 56, fill=CORAL, stroke=OUT, sw=8))
    d.add(text(560, 374, "２", 56, fill=CORAL))
    d.add(heart(96, 380, 40, fill=PINK, sw=3))
    # she waves from her box on the hill
    d.add(ellipse(320, 812, 150, 20, fill=OUT, stroke=None, extra='opacity="0.15"'))
    d.add(heroine(1, 320, 826, 1.75, "a", 2))
    d.add(bd.flower(150, 770, 1.1, PINK) + bd.flower(500, 790, 1.0, SKY_L) + bd.flower(560, 760, 0.9, LEMON, CORAL))
    d.add(rect(0, 860, 640, 100, 0, fill="#c2e8b4", stroke=None))
    d.save(out("ui", "title"))


# =====================================================================================
# screen group name -> the function that writes its pictures
GROUPS = {"growth": gen_growth, "offer": gen_offer, "story": gen_story,
          "albumui": gen_albumui, "settings": gen_settings, "ending": gen_ending,
          "promo": gen_promo, "title": gen_title, "margin": lambda: margins.gen_margins(out)}
