"""The 25 looks of Pomrin: look N belongs to scene id N.
1 is her base look; 2..16 the scene looks (cute / passion / cool, level 1..5);
17..25 her nine futures."""
from .palette import (CORAL, CORAL_L, CREAM, LAV, LEMON, MINT, NAVY, PINK, PINK_L, SKY, SKY_L,
    WHITE)
from .girl import base_look

LEVEL_G = {0: 0.0, 1: 0.15, 2: 0.3, 3: 0.45, 4: 0.6, 5: 0.75}

SCENE_KEYS = {1: "def"}
for lvl in range(1, 6):
    for i, d in enumerate(("cu", "pa", "co")):
        SCENE_KEYS[2 + (lvl - 1) * 3 + i] = "%s%d" % (d, lvl)
for e in range(1, 10):
    SCENE_KEYS[16 + e] = "end%d" % e

# ending number -> (job in Japanese, short English description)
ENDINGS = {
    1: ("アイドル", "a stage idol"),
    2: ("パティシエ", "a pastry chef with her own shop"),
    3: ("花嫁", "a bride in a white dress"),
    4: ("スポーツ選手", "a football player"),
    5: ("冒険家", "an adventurer, her box as a backpack"),
    6: ("カフェの看板娘", "the beloved face of a little cafe"),
    7: ("絵本作家", "a picture-book author"),
    8: ("宇宙飛行士", "an astronaut, the box became her spaceship"),
    9: ("科学者", "a scientist in a lab coat"),
}


def direction(n_):
    """cu / pa / co for scene looks 2..16, None otherwise."""
    if 2 <= n_ <= 16:
        return ("cu", "pa", "co")[(n_ - 2) % 3]
    return None


def level(n_):
    if n_ == 1:
        return 0
    if n_ <= 16:
        return (n_ - 2) // 3 + 1
    return 6


# how far she stands up out of her box at each level (sprite units): at MAX she stands
# 1.45 times as tall as at level 0, her futures as tall as at MAX
STAND = {0: 0, 1: 22, 2: 44, 3: 66, 4: 88, 5: 110, 6: 110}


def stand(n_):
    """How far look n_ stands up out of her box (her growth sprites and album pictures)."""
    return STAND[level(n_)]


def look(n_):
    if n_ == 1:
        return base_look(acc=["plaster"], box_deco=["face"], desc="base look: short messy hair, cream T-shirt, plaster")
    if n_ <= 16:
        d, lv = direction(n_), level(n_)
        gr = LEVEL_G[lv]
        lk = {"cu": cute, "pa": passion, "co": cool}[d](lv, gr)
        # what shows below her top when she stands up in her box: a pleated skirt for the
        # cute path, sporty coral trousers for passion, navy for cool (unless set)
        lk.setdefault("bottom", BOTTOMS[d][0])
        lk.setdefault("bottom_col", BOTTOMS[d][1])
        return lk
    return ending(n_ - 16)


BOTTOMS = {"cu": ("skirt", "#f7b7cf"), "pa": ("trousers", "#e39a7c"), "co": ("trousers", "#6f82aa")}


def cute(lv, gr):
    if lv == 1:
        return base_look(g=gr, acc=["ribbon_top"], top_col=PINK_L, top_col2=PINK, mouth="smile",
                         box_deco=["heart", "heart2"], shoes="#e37fa6", no_cowlick=True,
                         desc="cute 1: a big pink ribbon on top of her head, pink T-shirt, hearts on the box")
    if lv == 2:
        return base_look(g=gr, hair="cute", hair_len=24, acc=["ribbons_two", "flour"], top="frill_apron", top_col=PINK_L, pprop="whisk",
                         mouth="smile", box_deco=["heart", "heart2"], shoes="#e37fa6", no_cowlick=True,
                         desc="cute 2: shoulder-length hair, two pink ribbons, frilly apron (a dab of flour)")
    if lv == 3:
        return base_look(g=gr, hair="cute", hair_len=30, acc=["flower"], flower_col=WHITE, top="yukata", top_col=PINK,
                         top_col2=WHITE, obi=LEMON, mouth="smile", box_deco=["heart", "heart2", "frill"],
                         shoes="#e37fa6", no_cowlick=True,
                         desc="cute 3: a pink summer-festival robe, a flower in her hair")
    if lv == 4:
        return base_look(g=gr, hair="long", hair_len=50, acc=["ribbon_l"], top="dress", top_col=PINK_L,
                         top_col2=WHITE, bow_col=PINK, mouth="smile", box_deco=["ribbon", "frill", "heart2"],
                         shoes="#e37fa6", no_cowlick=True,
                         desc="cute 4: pastel pink one-piece, long hair tied with a big ribbon")
    return base_look(g=gr, hair="long", hair_len=72, acc=["ribbon_m", "clip_pink"], top="dress", top_col=PINK,
                     top_col2=WHITE, bow_col=LEMON, mouth="smile", box_deco=["ribbon", "frill", "heart2"],
                     shoes="#e37fa6", socks=PINK_L, no_cowlick=True, pprop="sewn_dress",
                     desc="cute 5: loosely curled long hair, pink dress-like one-piece, grown-up smile (her portrait holds the dress she sewed)")


def passion(lv, gr):
    if lv == 1:
        return base_look(g=gr, hair="pony", hair_len=14, acc=["hairtie", "knee"], top="hoodie", top_col=CORAL_L,
                         top_col2=CORAL, box_deco=["star"], shoes=CORAL,
                         desc="passion 1: baggy hoodie, sneakers, a short ponytail, plaster on her knee")
    if lv == 2:
        return base_look(g=gr, hair="pony", hair_len=26, acc=["hairtie", "plaster"], top="hoodie", top_col=CORAL,
                         top_col2=CORAL_L, box_deco=["star", "star2"], shoes=CORAL, prop="ball_r",
                         desc="passion 2: coral hoodie, bouncing ponytail, a football")
    if lv == 3:
        return base_look(g=gr, hair="pony", hair_len=36, acc=["hairtie", "cap", "straps"], top="hoodie", top_col=CORAL,
                         top_col2=LEMON, box_deco=["stripe", "star2"], shoes="#8e5f40", cap_col=LEMON, cap_col2=CORAL,
                         pprop="map", desc="passion 3: hiking: cap, backpack straps over the hoodie, ponytail")
    if lv == 4:
        return base_look(g=gr, hair="pony", hair_len=46, acc=["hairtie", "sweatband", "armband"], top="jersey", top_col=CORAL,
                         number="7", box_deco=["stripe", "star"], shoes=CORAL, tie_col=LEMON,
                         desc="passion 4: team jersey no. 7 with the captain's armband")
    return base_look(g=gr, hair="pony", hair_len=58, acc=["hairtie", "scarf"], top="track", top_col=CORAL,
                     top_col2=CORAL_L, box_deco=["stripe", "star", "star2"], shoes=CORAL, tie_col=LEMON, scarf_col=LEMON,
                     desc="passion 5: well-worn coral track jacket, a lemon towel round her neck, high ponytail")


def cool(lv, gr):
    if lv == 1:
        return base_look(g=gr, acc=["glasses_big", "scarf"], scarf_col=SKY, top_col=SKY_L, top_col2=SKY, mouth="calm",
                         box_deco=["drop"], shoes=NAVY,
                         desc="cool 1: a sky-blue scarf and too-big round glasses")
    if lv == 2:
        return base_look(g=gr, hair="bob", hair_len=14, acc=["glasses"], top="vest", top_col=SKY_L,
                         top_col2=NAVY, mouth="calm", box_deco=["drop", "snow"], shoes=NAVY, prop="driver",
                         desc="cool 2: navy vest over a sky shirt, glasses, a screwdriver")
    if lv == 3:
        return base_look(g=gr, hair="bob", hair_len=22, acc=["glasses", "goggles"], top="vest", top_col=SKY_L,
                         top_col2=NAVY, mouth="calm", box_deco=["drop", "snow", "navyline"], shoes=NAVY, pprop="rocket", ppose=("low", "raise"),
                         desc="cool 3: round glasses, goggles pushed up on her forehead, navy vest (her portrait holds a bottle rocket)")
    if lv == 4:
        return base_look(g=gr, hair="bob", hair_len=32, acc=["glasses_thin", "scarf", "hairpin"], top="jacket", top_col=NAVY,
                         top_col2=WHITE, tie=SKY, mouth="calm", box_deco=["drop", "snow", "navyline"], shoes=NAVY,
                         scarf_col=SKY,
                         pprop="book", desc="cool 4: navy jacket, sky scarf, slim glasses")
    return base_look(g=gr, hair="long", hair_len=56, acc=["scarf", "star_pin"], top="coat", top_col=NAVY,
                     top_col2=SKY_L, mouth="calm", box_deco=["drop", "snow", "navyline"], shoes=NAVY,
                     scarf_col=SKY, no_cowlick=True,
                     desc="cool 5: navy long coat, sky muffler, long hair, a star hairpin")


def ending(e):
    G = 1.0
    if e == 1:
        return base_look(g=G, hair="twin", hair_len=64, acc=["idol_hat", "star_pin"], top="idol", top_col=PINK,
                         top_col2=WHITE, bow_col=LEMON, mouth="smile", prop="mic", ppose=("raise", "wave"), box_deco=["mic", "frill"],
                         shoes="#e37fa6", no_cowlick=True,
                         desc="idol: twin tails, little top hat, frilly stage dress, microphone")
    if e == 2:
        return base_look(g=G, hair="bob", hair_len=20, acc=["toque", "scarf"], top="chef", top_col=WHITE,
                         top_col2=WHITE, scarf_col=PINK, mouth="smile", prop="whisk", ppose=("chest", "wave"), box_deco=["cake"],
                         desc="pastry chef: chef's hat, white jacket, pink neckerchief, whisk")
    if e == 3:
        return base_look(g=G, hair="long", hair_len=76, acc=["veil", "tiara"], top="gown", top_col=WHITE,
                         mouth="smile", prop="bouquet", box_deco=["frill", "heart2"], shoes=WHITE,
                         no_cowlick=True,
                         desc="bride: veil, tiara, white dress, bouquet")
    if e == 4:
        return base_look(g=G, hair="pony", hair_len=50, acc=["hairtie", "sweatband", "plaster"], top="jersey",
                         top_col=CORAL, number="10", mouth="cheeky", prop="ball", ppose=("chest", "raise"), box_deco=["stripe", "ball"],
                         shoes=CORAL, socks=CORAL_L, tie_col=LEMON,
                         desc="football player: jersey no. 10, sweatband, ball")
    if e == 5:
        return base_look(g=G, hair="pony_low", hair_len=40, acc=["hairtie_low", "explorer", "plaster"],
                         top="explorer", top_col="#e8d3a6", top_col2="#d9b477", mouth="cheeky", prop="map", ppose=("chest", "wave"),
                         box_deco=["straps"], shoes="#8e5f40", no_cowlick=True,
                         desc="adventurer: explorer hat, safari shirt, map, box with backpack straps")
    if e == 6:
        return base_look(g=G, hair="long", hair_len=46, acc=["bandana"], top="apron", top_col=MINT,
                         top_col2=CREAM, band_col=PINK, mouth="smile", prop="tray", ppose=("wave", "chest"), box_deco=["cup"],
                         no_cowlick=True,
                         desc="cafe girl: headscarf, apron, tray with a cup")
    if e == 7:
        return base_look(g=G, hair="bob", hair_len=28, acc=["beret", "pencil"], top="tee", top_col=LAV,
                         top_col2=LEMON, mouth="smile", prop="book", box_deco=["crayon", "star2"],
                         desc="picture-book author: beret, pencil, her own picture book")
    if e == 8:
        return base_look(g=G, hair="short", acc=["glasses_band", "helmet"], ppose=("wave", "raise"), top="space", top_col=WHITE, sleeve=WHITE,
                         glove=WHITE, mouth="cheeky", box_deco=["window"], shoes=WHITE, socks=WHITE,
                         desc="astronaut: bubble helmet, glasses on a band, the box is her rocket")
    return base_look(g=G, hair="bob", hair_len=22, acc=["glasses"], top="labcoat", top_col=WHITE,
                     top_col2=SKY_L, mouth="calm", prop="flask", ppose=("low", "raise"), box_deco=["atom"],
                     desc="scientist: lab coat, glasses, a bubbling flask")
