#!/usr/bin/env python3
"""Writes the SVG sources of every screen picture (groups growth, story, ui, albumui,
settings, promo) under assets/art/svg/. Run from anywhere:

    python3 tools/art/gen_ui.py            # all groups
    python3 tools/art/gen_ui.py growth     # only some groups
"""
import math
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from ui_svg import *  # noqa: E402,F401,F403
import ui_backdrops as bd  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "art" / "svg"


def out(group, name):
    return ROOT / group / f"{name}.svg"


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

    # level-up backdrop: a radiant pastel burst
    d = Doc(640, 960)
    d.add(rect(0, 0, 640, 960, 0, fill=d.grad([(0, LEMON), (1, PINK_L)]), stroke=None))
    d.add(burst_rays(d, 320, 420, 24, 1100, WHITE, LEMON, rot=-90))
    d.add(rect(0, 0, 640, 960, 0, fill=d.grad([(0, WHITE, 0.85), (0.35, WHITE, 0.2), (1, PINK_L, 0)],
                                                0.5, 0.44, 0.6, radial=True), stroke=None))
    rnd = random.Random(7)
    for _ in range(26):
        x, y = rnd.uniform(20, 620), rnd.uniform(20, 840)
        c = rnd.choice([PINK, SKY, CORAL, MINT, LAVENDER])
        k = rnd.random()
        if k < 0.4:
            d.add(sparkle(x, y, rnd.uniform(8, 18), fill=WHITE))
        elif k < 0.7:
            d.add(star(x, y, rnd.uniform(7, 13), fill=c, stroke=None))
        else:
            d.add(circle(x, y, rnd.uniform(4, 8), fill=c, stroke=None, extra='opacity="0.7"'))
    d.add(rect(0, 860, 640, 100, 0, fill=PINK_L, stroke=None, extra='opacity="0.6"'))
    d.save(out(g, "bg_levelup"))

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

    # HUD bar
    d = Doc(600, 130)
    d.add(panel(6, 6, 588, 112, r=30, fill=CREAM, border=PINK_L))
    # level slot
    d.add(circle(66, 62, 42, fill=PINK, sw=3))
    d.add(circle(66, 62, 34, fill=WHITE, stroke=None, extra='opacity="0.35"'))
    d.add(text(66, 44, "Lv", 22, fill=WHITE, stroke=OUT, sw=4))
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
    d.add(rect(528, 30, 44, 66, 18, fill=LEMON, stroke=OUT, sw=2))
    d.add(star(550, 63, 15, fill=WHITE))
    d.save(out(g, "hud_bar"))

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

    # name plate
    d = Doc(200, 60, anchor=(100, 30))
    d.add(rect(6, 8, 188, 46, 23, fill=OUT, stroke=None, extra='opacity="0.15"'))
    d.add(rect(4, 4, 188, 46, 23, fill=WHITE, sw=3))
    d.add(rect(10, 10, 176, 34, 17, fill=None, stroke=PINK_L, sw=3))
    d.add(heart(30, 27, 18, fill=PINK))
    d.add(text(108, 27, "ポムリン", 24, fill=TEXT))
    d.save(out(g, "matmc"))

    # buttons
    kw = dict(w=150, h=64, size=20)
    save_pair(ROOT / g, "btn_album", fill=PINK_L, label="アルバム",
              icon=lambda x, y, s: book_icon(x, y, s), icon_w=24, **kw)
    save_pair(ROOT / g, "btn_setup", fill=MINT, label="せってい",
              icon=lambda x, y, s: gear_icon(x, y, s), icon_w=24, **kw)
    save_pair(ROOT / g, "btn_movead", fill=LEMON, label="フィーバー", w=150, h=64, size=19,
              icon=lambda x, y, s: play_icon(x, y, s), icon_w=22)
    save_pair(ROOT / g, "btn_line", fill="#c8f0c8", label="公式アカウント", w=150, h=64, size=15,
              icon=lambda x, y, s: speech_bubble(x, y, s, fill=WHITE, dots="#7ccf8a"), icon_w=24)

    # first-run hint panel
    d = Doc(520, 420, anchor=(260, 210))
    d.add(panel(8, 8, 504, 396, r=34, fill=CREAM, border=PINK_L))
    d.add(title_ribbon(260, 46, 260, "あそびかた", fill=PINK, size=28))
    # drawing: an item, a swipe trail and the box
    d.add(rect(40, 92, 440, 176, 22, fill=SKY_L, stroke=None))
    d.add(rect(40, 230, 440, 38, 0, fill=mix(BOX, CREAM, 0.5), stroke=None))
    d.add(path("M110,150 C180,110 260,120 330,190", stroke=PINK, sw=8, extra='stroke-dasharray="2 16"'))
    d.add(poly([(322, 176), (344, 202), (314, 204)], fill=PINK, stroke=OUT, sw=2))
    d.add(circle(100, 152, 26, fill=LEMON))
    d.add(star(100, 152, 14, fill=WHITE))
    d.add(hand_icon(150, 150))
    d.add(cardboard_box(380, 258, 110, 64))
    d.add(sparkle(440, 130, 14, fill=WHITE, stroke=OUT, sw=1.5))
    d.add(text(260, 300, "アイテムをなぞって ポムリンに とどけよう！", 21, fill=TEXT))
    d.add(text(260, 342, "・たくさん あげると レベルアップ", 18, fill=TEXT, weight=600))
    d.add(text(260, 372, "・レベルが上がると お話が すすむよ", 18, fill=TEXT, weight=600))
    d.save(out(g, "tyu1"))

    # LEVEL UP! banner
    d = Doc(480, 140, anchor=(240, 70))
    d.add(title_ribbon_big(d, 240, 74, 380, "LEVEL UP!"))
    d.save(out(g, "levelup_banner"))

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

    # noise: a soft shimmer flash, mostly transparent
    d = Doc(640, 960)
    rnd = random.Random(3)
    d.add(rect(0, 0, 640, 960, 0, fill=WHITE, stroke=None, extra='opacity="0.12"'))
    for y in range(0, 960, 6):
        if rnd.random() < 0.35:
            d.add(rect(0, y, 640, rnd.choice([2, 3]), 0, fill=rnd.choice([WHITE, LAVENDER, SKY_L]),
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


def gear_icon(cx, cy, s):
    r = s / 2
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        rr = r if (i // 2) % 2 == 0 else r * 0.72
        pts.append((cx + rr * math.cos(a + math.radians(11)), cy + rr * math.sin(a + math.radians(11))))
    return poly(pts, fill=WHITE, sw=2) + circle(cx, cy, r * 0.3, fill=MINT, sw=2)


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
    d.add(rect(150, 110, 260, 170, 20, fill=SKY_L))
    d.add(rect(170, 126, 220, 130, 12, fill=WHITE, sw=2.5))
    d.add(play_icon(280, 191, 70, ring=CORAL))
    d.add(rect(255, 280, 50, 16, 4, fill=BOX_SHADE, sw=2.5))
    rnd = random.Random(5)
    for k in range(9):
        x = 70 + k * 52 + rnd.uniform(-8, 8)
        y = 130 + (k % 3) * 50 + rnd.uniform(-6, 6)
        if 140 < x < 420:
            continue
        c = [PINK, LEMON, SKY, MINT, CORAL][k % 5]
        if k % 2:
            d.add(star(x, y, 16, fill=c))
        else:
            d.add(heart(x, y, 28, fill=c))
    d.add(text(280, 340, "動画を見ると しばらく", 26, fill=TEXT))
    d.add(text(280, 380, "アイテムが たくさん出るよ！", 26, fill=TEXT))
    d.add(rect(70, 420, 420, 2, 1, fill=LEMON, stroke=None))
    d.save(out(g, "movew_panel"))

    save_pair(ROOT / g, "movep", w=300, h=96, fill=CORAL, label="動画を見る", size=30, text_fill=WHITE,
              icon=lambda x, y, s: play_icon(x, y, s, ring=WHITE, fill=CORAL), icon_w=40)

    # status labels
    def status(name, label, fill, w=320, tx=None, extra=None):
        d = Doc(w, 56, anchor=(w / 2, 28))
        d.add(rect(4, 4, w - 8, 48, 24, fill=fill, sw=2.5))
        if extra:
            d.add(extra)
        d.add(text(tx if tx is not None else w / 2, 28, label, 22, fill=TEXT, anchor="start" if tx is not None else "middle"))
        d.save(out(g, name))

    status("ttc_cooldown", "つぎまで", LAVENDER, tx=62,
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
    save_round_pair(ROOT / "ui", "btn_close", 72, PINK, cross)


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

    # next indicator
    d = Doc(40, 40, anchor=(20, 20))
    for k in range(3):
        d.add(circle(8 + k * 12, 22, 4.5, fill=PINK, sw=2))
    d.save(out(g, "next_1"))
    d = Doc(40, 40, anchor=(20, 20))
    d.add(ellipse(20, 34, 9, 3, fill=OUT, stroke=None, extra='opacity="0.2"'))
    d.add(poly([(8, 12), (32, 12), (20, 28)], fill=PINK, sw=2.5))
    d.save(out(g, "next_2"))

    # choice buttons (a caption line is drawn by the game under the label)
    for key, label, fill, icon in (
            ("cu", "キュート", PINK, lambda x, y, s: heart(x, y, s, fill=PINK_L, sw=2.5)),
            ("pa", "パッション", CORAL, lambda x, y, s: flame(x, y, s, fill=LEMON, inner=WHITE, sw=2.5)),
            ("co", "クール", SKY, lambda x, y, s: snowflake(x, y, s, stroke=NAVY, sw=2.2))):
        def extra(d, x, y, w, h, icon=icon, fill=fill):
            return [circle(x + 44, y + h / 2, 30, fill=WHITE, sw=2.5, extra='fill-opacity="0.85"'),
                    icon(x + 44, y + h / 2, 36),
                    rect(x + 92, y + h - 30, w - 150, 20, 10, fill=WHITE, stroke=None, extra='opacity="0.35"'),
                    sparkle(x + w - 30, y + 20, 9, fill=WHITE)]
        save_pair(ROOT / g, f"btn_{key}", w=460, h=96, fill=fill, label=label, size=30, text_fill=WHITE,
                  label_dy=-10, r=26, extra_parts=extra)

    # choice help panel
    d = Doc(520, 400, anchor=(260, 200))
    d.add(panel(8, 8, 504, 376, r=34, fill=CREAM, border=LAVENDER))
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

    # scene opening transition: a curtain of soft circles closing, then opening
    cols = [PINK_L, LEMON, SKY_L, MINT, LAVENDER, CORAL_L]
    for i, k in enumerate([0.35, 0.75, 1.12, 0.55]):
        d = Doc(640, 960)
        if i == 2:
            d.add(rect(0, 0, 640, 960, 0, fill=CREAM, stroke=None))
        for row in range(13):
            for col in range(9):
                x = col * 80 + (40 if row % 2 else 0)
                y = row * 80
                # opening frame: circles shrink from the centre outward
                kk = k
                if i == 3:
                    dist = math.hypot(x - 320, y - 480) / 580
                    kk = 0.2 + 0.9 * dist
                r = 52 * kk
                if r > 2:
                    d.add(circle(x, y, r, fill=cols[(row + col) % len(cols)], stroke=None))
                    if r > 20:
                        d.add(circle(x - r * 0.35, y - r * 0.35, r * 0.18, fill=WHITE, stroke=None, extra='opacity="0.5"'))
        d.save(out(g, f"trans_{i + 1}"))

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

    # the opening transition: the box lid opening from inside
    for i, gap in enumerate([0, 90, 300, 560]):
        d = Doc(640, 960)
        if gap < 600:
            half = (640 - gap) / 2
            tilt = [0, 40, 120, 200][i]
            lf = [(0, 0), (half, tilt), (half, 960 - tilt), (0, 960)]
            rf = [(640, 0), (640 - half, tilt), (640 - half, 960 - tilt), (640, 960)]
            if gap:
                d.add(rect(half - 20, 0, gap + 40, 960, 0, fill=d.grad([(0, LEMON, 0), (0.5, WHITE, 0.85), (1, LEMON, 0)], 0, 0, 1, 0), stroke=None))
            for pts, shade in ((lf, BOX), (rf, mix(BOX, BOX_SHADE, 0.35))):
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
                    d.add(line(30, y, min(half - 30, 130), y + 6, stroke=BOX_SHADE, sw=3))
        for _ in range(i * 3):
            pass
        if i >= 2:
            for k in range(6):
                d.add(sparkle(320 + (k - 2.5) * 60, 200 + (k % 3) * 260, 14, fill=WHITE, stroke=OUT, sw=1.5))
        d.save(out(g, f"op_{i + 1}"))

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

    # the closing card of an ending
    d = Doc(520, 300, anchor=(260, 150))
    d.add(circle(260, 140, 120, fill=PINK_L, stroke=None, extra='opacity="0.7"'))
    d.add(title_ribbon(260, 150, 340, "おしまい", fill=PINK, size=52))
    for x, y, r in ((90, 60, 18), (440, 70, 14), (400, 250, 16), (120, 240, 12)):
        d.add(sparkle(x, y, r, fill=LEMON, stroke=OUT, sw=1.5))
    d.add(heart(260, 60, 40, fill=PINK))
    d.save(out(g, "fin"))

    # the epilogue's closing picture
    d = Doc(640, 960)
    d.add(rect(0, 0, 640, 960, 0, fill=d.grad([(0, "#ffe6c2"), (1, PINK_L)]), stroke=None))
    d.add(burst_rays(d, 320, 420, 20, 900, WHITE, "#ffe6c2"))
    d.add(rect(0, 0, 640, 960, 0, fill=d.grad([(0, WHITE, 0.8), (1, WHITE, 0)], 0.5, 0.44, 0.5, radial=True), stroke=None))
    d.add(heart(320, 360, 230, fill=PINK, sw=4))
    d.add(heart(320, 360, 170, fill=PINK_L, stroke=None))
    d.add(text(320, 360, "また", 56, fill=WHITE, stroke=OUT, sw=7, extra='dy="-36"'))
    d.add(text(320, 400, "あした！", 64, fill=WHITE, stroke=OUT, sw=7))
    d.add(cardboard_box(320, 700, 200, 120))
    rnd = random.Random(12)
    for _ in range(20):
        d.add(sparkle(rnd.uniform(20, 620), rnd.uniform(20, 820), rnd.uniform(8, 16), fill=rnd.choice([WHITE, LEMON, SKY_L])))
    d.add(rect(0, 860, 640, 100, 0, fill=PINK_L, stroke=None, extra='opacity="0.5"'))
    d.save(out(g, "epi_close"))


# =====================================================================================
GROUPS = {"growth": gen_growth, "offer": gen_offer, "story": gen_story}


def main(argv):
    names = argv or list(GROUPS)
    for n in names:
        GROUPS[n]()
        print("wrote", n)


if __name__ == "__main__":
    main(sys.argv[1:])
