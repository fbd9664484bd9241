"""docs/art_inventory_chara.md: the table of every character, item, album and scene picture,
read back from the SVGs so it always matches them."""
import os
import re
import xml.etree.ElementTree as ET

from .album import ALBUM_DESC
from .girl import age_of
from .looks import ENDINGS, SCENE_KEYS, look
from .paths import svg_root

LIGHT_DESC = {1: "pink stage spotlights", 2: "the morning sun", 3: "a soft halo behind her", 4: "a stadium floodlight",
              5: "the sunrise", 6: "a rainy window", 7: "her desk lamp", 8: "the planet's glow", 9: "the lab lamps"}

POSE_DESC = {"ls": "standing", "lm1": "walking frame 1", "lm2": "walking frame 2",
             "la1": "happy hop frame 1 (eyes ^ ^, heart)", "la2": "happy hop frame 2 (higher, hearts and sparkles)"}


def inventory(path):
    """docs/art_inventory_chara.md: every picture made here, its size, anchor and content."""
    rows = []
    for grp in ("chara", "item", "album", "scene", "still"):
        d = os.path.join(svg_root(), grp)
        names = sorted((f[:-4] for f in os.listdir(d) if f.endswith(".svg")),
                       key=lambda s: [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", s)])
        for name in names:
            root = ET.parse(os.path.join(d, name + ".svg")).getroot()
            w, h = root.get("width"), root.get("height")
            anchor = root.get("data-anchor") or "0 0"
            rows.append(("%s/%s" % (grp, name), "%s x %s" % (w, h), anchor, describe(grp, name)))
    out = ["# Character, item and album pictures", "",
           "Made by `tools/art/gen_chara.py` (parts in `tools/art/pomart/`); run it to rewrite every SVG below.",
           "Sizes are stage units at 1x; the anchor is the point that sits at the node's position.",
           "Look N belongs to scene id N (1 `def`, 2..16 `cu1`..`co5`, 17..25 `end1`..`end9`).",
           "She faces left; mirror the sprite when she walks right.", "",
           "| picture | size | anchor | shows |", "|---|---|---|---|"]
    out += ["| `%s` | %s | %s | %s |" % r for r in rows]
    with open(path, "w", encoding="utf-8") as fh:
        fh.write("\n".join(out) + "\n")


def describe(grp, name):
    m = re.fullmatch(r"m(\d+)_ls_(\w+)", name)
    if grp == "chara" and m:
        N = int(m.group(1))
        return "Pomrin in her box, look %d (`%s`), standing, %s face (growth-screen reactions)" % (N, SCENE_KEYS[N], m.group(2))
    m = re.fullmatch(r"m(\d+)_(l\w+)", name)
    if grp == "chara" and m:
        N = int(m.group(1))
        return "Pomrin in her box, look %d (`%s`: %s), %s" % (N, SCENE_KEYS[N], look(N).desc, POSE_DESC[m.group(2)])
    m = re.fullmatch(r"portrait_m(\d+)(?:_([a-z]+))?(?:_(blink|talk))?", name)
    if m:
        N = int(m.group(1))
        frame = {"blink": ", eyes closed: the blink frame, her face area only, drawn over the portrait",
                 "talk": ", mouth open: the talking frame, her face area only, drawn over the portrait"}.get(m.group(3), "")
        return "bust-up for the story scene, look %d (`%s`: %s, %s), %s face%s" % (
            N, SCENE_KEYS[N], look(N).desc, age_of(look(N)), m.group(2) or "smile", frame)
    items = {"cosu1": "pink heart candy with a ribbon (cute item)", "cosu2": "coral star fruit with a flame glint (passion item)",
             "cosu3": "sky-blue crystal drop with a crescent shine (cool item)"}
    m = re.fullmatch(r"(cosu\d)_lm(\d)", name)
    if m:
        return "%s, loop frame %s" % (items[m.group(1)], m.group(2))
    m = re.fullmatch(r"sparkle(\d)", name)
    if m:
        return ("absorb sparkles %s of 3: " % m.group(1)) + {"1": "one big twinkle", "2": "a ring of twinkles opening",
                                                             "3": "fading dots and twinkles"}[m.group(1)]
    m = re.fullmatch(r"m(\d+)", name)
    if grp == "album" and m:
        N = int(m.group(1))
        return "album picture of scene `%s` in a taped frame: %s" % (SCENE_KEYS[N], ALBUM_DESC[N])
    m = re.fullmatch(r"icon_m(\d+)", name)
    if m:
        N = int(m.group(1))
        return "album entry icon: her face in look %d (`%s`), round frame" % (N, SCENE_KEYS[N])
    if name == "icon_closed":
        return "album entry icon, locked: a closed cardboard box with a ?"
    m = re.fullmatch(r"detail_(\d)", name)
    if m:
        e = int(m.group(1))
        return "ending page card: title label END %d %s, the picture of %s, and the notes panel (x 56..504, y 508..720) where the game writes a few lines about that future" % (e, ENDINGS[e][0], ENDINGS[e][1])
    if name == "detail_bonus":
        return "bonus page: the base girl cheering in her box, her nine futures around her, ありがとう！"
    m = re.fullmatch(r"end(\d)", name)
    if grp == "still" and m:
        e = int(m.group(1))
        return ("full-figure ending still of ending %s (%s): her whole figure in her box in that place, lit by %s; "
                "framed by album/m%d and album/detail_%d" % (ENDINGS[e][0], ENDINGS[e][1], LIGHT_DESC[e], 16 + e, e))
    if m:
        e = int(m.group(1))
        return ("full-stage place of ending %s (%s) without her: %s; the ending scene shows her portrait "
                "`chara/portrait_m%d_{face}` over it, and the place's own things stand above her head and at "
                "both sides, clear of the dialogue box" % (ENDINGS[e][0], ENDINGS[e][1], ALBUM_DESC[16 + e], 16 + e))
    return ""
