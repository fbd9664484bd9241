"""Writes docs/art_inventory_ui.md: every screen picture with its size, anchor and use.
Sizes and anchors are read back from the SVG files themselves, so the table always
matches what the build renders."""
import pathlib
import re
import xml.etree.ElementTree as ET

GROUPS = ["growth", "story", "ui", "albumui", "settings", "promo", "margin"]

# picture name (or a pattern with {}) -> use
USES = {
    "margin/growth_{}": "margins of the growth room beyond the stage (top, bottom, left, right): its dotted wall, bunting and boards",
    "margin/title_{}": "margins of the title beyond the stage: its sky and green hills",
    "margin/op_{}": "margins of the opening beyond the stage: the evening sky after the rain over the street",
    "margin/wallpaper_{}": "margins under every screen's own (shown only where a screen has none): a soft room of the same world",
    **{f"margin/{name}_{{}}": f"margins of {what} beyond the stage: {scenery}"
       for name, what, scenery in (
           ("def", "the first scene", "her room's dotted wall, boards, pictures and plants"),
           ("cu1", "scene cu1", "the pink heart wall and boards of the dressing room"),
           ("pa1", "scene pa1", "the playground's sky, grass, trees and running track"),
           ("co1", "scene co1", "the night sky, the dark hill, the lit houses and the street"),
           ("cu2", "scene cu2", "the kitchen's striped wall and boards"),
           ("pa2", "scene pa2", "the sky, trees and striped football pitch"),
           ("co2", "scene co2", "the study's starred wall and boards"),
           ("cu3", "scene cu3", "the festival's dusk sky, stalls, lantern string and ground"),
           ("pa3", "scene pa3", "the sky, mountains, green slope and the trail coming nearer"),
           ("co3", "scene co3", "the sky, the lawn and the shed of the back yard"),
           ("cu4", "scene cu4", "the party room's dotted wall, bunting and balloons"),
           ("pa4", "scene pa4", "the stadium's sky, crowded stands and banded pitch"),
           ("co4", "scene co4", "the night-blue wall and boards of the workroom"),
           ("cu5", "scene cu5", "the lilac heart wall and boards of the sewing room"),
           ("pa5", "scene pa5", "the sunset sky, the far hill with its railway and the near hill"),
           ("co5", "scene co5", "the starry sky, the milky way and the roof's slopes"),
           ("epi", "the epilogue", "her room in the morning light"),
           ("lid", "the opening's first moments", "the walls of her box around its closed flaps, the tape running on"),
           ("end1", "the idol's ending", "the dark hall, pink beams, the stage floor and the crowd's light sticks"),
           ("end2", "the pastry chef's ending", "the cream shop wall, its striped awning and cake boxes on shelves"),
           ("end3", "the bride's ending", "the blush chapel wall, falling petals, flower stands and the pink floor"),
           ("end4", "the football player's ending", "the night sky, floodlight beams, the crowded stands and the pitch"),
           ("end5", "the adventurer's ending", "the morning sky, the peaks and the meadow"),
           ("end6", "the cafe owner's ending", "the warm wall, lamps, the counter with its cups and the boards"),
           ("end7", "the author's ending", "the lavender studio wall, pictures, the boards and her long table"),
           ("end8", "the astronaut's ending", "deep space, its stars and the home planet"),
           ("end9", "the scientist's ending", "the pale lab wall with its lines and the flask bench"),
           *((f"still{e}", f"ending {e}'s still", "its place under the still's own light (glow, shade and vignette)")
             for e in range(1, 10)),
           ("levelup", "the growth screen's level-up", "the lemon-to-pink light, its rays and glow"),
           ("album", "the album", "the lavender polka wall, its header strip and stickers"),
           ("setup", "the settings", "the mint polka wall"),
           ("ending", "the `ending` screen", "the peach light with its rays, the bunting and the pink meadow"),
       )},
    "growth/bg_day": "growth screen backdrop: room wall above (items drift there), floor from y 520 where she walks",
    "growth/bg_levelup": "level-up backdrop: pastel radiant burst",
    "growth/kira{}": "sparkle effect frames 1..4 (absorbing an item, level-up)",
    "growth/hud_bar": "HUD panel at the top: Lv circle (level number centred at about x 66, y 78), EXP label slot (text at x 180..270, y 39), "
                      "track slot x 124..510 y 66..96 (put bar_track/bar_fill at x 127, y 81), cute/passion/cool counter badges (numbers right of each icon, about x 370/434/498, y 39), a star charm on the right",
    "growth/bar_fill": "experience fill; the game scales it horizontally from its left-middle",
    "growth/bar_track": "empty track under bar_fill",
    "growth/fever_track": "track of the fever's countdown gauge (top-left at x 216, y 224 in feverMc)",
    "growth/fever_fill": "fever countdown fill; the game scales it horizontally from its left-middle",
    "growth/matmc": "name plate 'ポムリン'",
    "growth/btn_album_{}": "button 'アルバム' (off: resting, on: pressed)",
    "growth/btn_setup_{}": "button 'せってい'",
    "growth/btn_movead_{}": "fever / rewarded video button 'フィーバー'",
    "growth/btn_line_{}": "messaging-account button '公式アカウント'",
    "growth/tyu1": "first-run hint panel (how to swipe items to her)",
    "growth/levelup_banner": "'LEVEL UP!' banner",
    "growth/fever_{}": "fever intro frames 1..3 (pop in, overshoot, settle)",
    "growth/noise": "soft shimmer / static flash over the whole stage, mostly transparent",
    "growth/movew_panel": "reward offer window; the lower area (y 430..530) is free for movep and the status label",
    "growth/movep_{}": "watch button '動画を見る'",
    "growth/ttc_cooldown": "status 'つぎまで'; the time text goes in the white slot at x 160..308",
    "growth/ttc_none": "status 'いまは 動画が ありません'",
    "growth/ttc_ready": "status 'じゅんび OK！'",
    "growth/sys_ios": "system badge 'iOS版'",
    "growth/sys_other": "system badge 'Android版'",
    "ui/btn_close_{}": "round × close button of every window",
    "ui/ending_bg": "thank-you screen backdrop",
    "ui/review_panel": "thank-you / review request panel",
    "ui/btn_review_{}": "button 'レビューを書く' (thank-you screen)",
    "ui/btn_later_{}": "button 'あとで'",
    "ui/btn_again_{}": "button 'もう一度 育てる'",
    "ui/title": "start-up title with the logo and her box on the hill (box top edge at y 690, centre x 320)",
    "story/textbox": "dialogue box; name tab 'ポムリン' at the top-left, text area about x 40..560, y 60..200",
    "story/next_1": "next indicator, frame 1 (three dots)",
    "story/next_2": "next indicator, frame 2 (triangle; the game bounces it)",
    "story/btn_cu_{}": "choice button 'キュート': the answer slot (pale strip) at x 86..434, y 30..64 of the resting face (2 lower pressed); the small tag 'キュート' above it",
    "story/btn_pa_{}": "choice button 'パッション': the answer slot as on btn_cu",
    "story/btn_co_{}": "choice button 'クール': the answer slot as on btn_cu",
    "story/tyu2": "help panel about the choice",
    "story/trans_{}_around": "the scene opening transition's frame on over the margins (2560 x 1440, placed at -960, -240; the stage cut out)",
    "story/trans_{}": "scene opening transition: soft circles closing (1..3, 3 covers the stage) and opening (4)",
    "story/hen_{}": "shimmering blue transform before the last cool scene, frames 1..4",
    "story/effect_up_{}": "'UP!' rising sparkle, frames 1..3",
    "story/op_{}": "opening transition: the box lid opening (1 closed, 4 wide open)",
    "story/adv_{}": "advancing animation: three bouncing dots, frames 1..3",
    "story/fin": "closing card of an ending 'おしまい'",
    "story/end_plate": "plate under an ending's title card ('END n' and its name), top-left at x 50, y 20",
    "story/epi_close": "closing picture of the epilogue 'また あした！'",
    "story/bg_def": "scene backdrop: her room, morning (def)",
    "story/bg_cu1": "scene backdrop: dressing mirror and ribbons (cu1)",
    "story/bg_pa1": "scene backdrop: park with a slide and a running track (pa1)",
    "story/bg_co1": "scene backdrop: night sky over the town (co1)",
    "story/bg_cu2": "scene backdrop: kitchen with cookies (cu2)",
    "story/bg_pa2": "scene backdrop: football field in the park (pa2)",
    "story/bg_co2": "scene backdrop: study desk with the clock and books (co2)",
    "story/bg_cu3": "scene backdrop: summer festival at dusk, stalls, lanterns, stage (cu3)",
    "story/bg_pa3": "scene backdrop: mountain trail with a forked signpost (pa3)",
    "story/bg_co3": "scene backdrop: garden with the homemade rocket (co3)",
    "story/bg_cu4": "scene backdrop: birthday party table with a cake (cu4)",
    "story/bg_pa4": "scene backdrop: stadium final, crowd and scoreboard (pa4)",
    "story/bg_co4": "scene backdrop: classroom at night before the science fair (co4)",
    "story/bg_cu5": "scene backdrop: sewing corner at night with a dress form (cu5)",
    "story/bg_pa5": "scene backdrop: sunset hill with a far train (pa5)",
    "story/bg_co5": "scene backdrop: rooftop under the stars with a telescope (co5)",
    "story/bg_op": "scene backdrop: after the rain, in front of the house (opening)",
    "story/bg_epilogue": "scene backdrop: sunny morning room (epilogue)",
    "albumui/bg": "album screen backdrop with the title 'アルバム'",
    "albumui/page_frame": "scrapbook page under the 25 thumbnails",
    "albumui/dim_edge": "soft lower edge of the picture viewer's dim, over the page's top",
    "albumui/st_{}": "page indicator, page 1..3 highlighted",
    "albumui/btn_left_{}": "round arrow button, previous page",
    "albumui/btn_right_{}": "round arrow button, next page",
    "albumui/btn_back_{}": "button 'もどる' (album)",
    "albumui/btn_share_{}": "button 'シェア'",
    "albumui/btn_detail_{}": "button 'くわしく'",
    "albumui/btn_bonus_{}": "button 'おまけ'",
    "albumui/viewer_frame": "frame around a shown picture; see-through hole 516 x 676 at (20, 20)",
    "albumui/detail_hint": "hint label 'タップでとじる'",
    "settings/bg": "settings screen backdrop with the title 'せってい' and a panel for the buttons",
    "settings/btn_sound_on": "sound toggle showing 'サウンド ON'",
    "settings/btn_sound_off": "sound toggle showing 'サウンド OFF'",
    "settings/btn_review_{}": "button 'レビューを書く' (settings)",
    "settings/btn_site_{}": "button '公式サイト'",
    "settings/btn_privacy_{}": "button 'プライバシーポリシー'",
    "settings/btn_back_{}": "button 'もどる' (settings)",
    "settings/transfer_panel": "plain window of the transfer code (540 x 480, centred), a dotted line under its title",
    "settings/btn_code_show_{}": "half-width button '引き継ぎコード' (shows this record's transfer code)",
    "settings/btn_code_enter_{}": "half-width button 'コードを入力' (enters a code from another device)",
    "settings/btn_copy_{}": "half-width button 'コピー' (transfer window)",
    "settings/btn_paste_{}": "half-width button 'はりつけ' (transfer window)",
    "settings/btn_ok_{}": "half-width button 'けってい' (transfer window)",
    "settings/btn_yes_{}": "half-width button 'おきかえる' (transfer window)",
    "settings/btn_no_{}": "half-width button 'やめる' (transfer window)",
    "promo/frame": "cross-promotion window 'おすすめアプリ'; see-through 540 x 450 hole at (30, 70) for the web page",
}


def use_of(name):
    if name in USES:
        return USES[name]
    for key, use in USES.items():
        if "{}" in key:
            pat = "^" + re.escape(key).replace(r"\{\}", "(.+)") + "$"
            if re.match(pat, name):
                return use
    return ""


def write(svg_root, doc_path):
    svg_root = pathlib.Path(svg_root)
    rows = []
    for g in GROUPS:
        for svg in sorted((svg_root / g).glob("*.svg"), key=lambda p: [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", p.stem)]):
            r = ET.parse(svg).getroot()
            name = f"{g}/{svg.stem}"
            anchor = r.get("data-anchor") or "0 0"
            rows.append(f"| `{name}` | {r.get('width')} x {r.get('height')} | {anchor} | {use_of(name)} |")
    text = ["# Screen pictures: inventory",
            "",
            "Every picture of the screens (groups growth, story, ui, albumui, settings, promo), as written by",
            "`tools/art/gen_ui.py`. Size is in stage units at 1x (the build also renders an @2x copy); the anchor is",
            "the point of the picture placed at the node's position. Buttons with a pressed look come as",
            "`NAME_off` (resting) and `NAME_on` (pressed: face 2 units lower and a little darker), both the same size,",
            "anchored at their centre. This file is rewritten by the generator; edit the uses in",
            "`tools/art/ui_inventory.py`.",
            "",
            f"{len(rows)} pictures.",
            "",
            "| picture | size | anchor | use |",
            "|---|---|---|---|"] + rows
    pathlib.Path(doc_path).write_text("\n".join(text) + "\n", encoding="utf-8")
    return len(rows)


def _pairs(*names):
    return [f"{n}_{s}" for n in names for s in ("off", "on")]


# every screen picture the game asks for
REQUIRED = (
    ["growth/" + n for n in ["bg_day", "bg_levelup", "hud_bar", "bar_fill", "bar_track", "matmc", "tyu1",
                             "levelup_banner", "noise", "movew_panel", "ttc_cooldown", "ttc_none", "ttc_ready",
                             "sys_ios", "sys_other"]
     + [f"kira{i}" for i in range(1, 5)] + [f"fever_{i}" for i in range(1, 4)]
     + _pairs("btn_album", "btn_setup", "btn_movead", "btn_line", "movep")]
    + ["ui/" + n for n in ["ending_bg", "review_panel", "title"] + _pairs("btn_close", "btn_review", "btn_later", "btn_again")]
    + ["story/" + n for n in ["textbox", "next_1", "next_2", "tyu2", "fin", "epi_close", "bg_def", "bg_op", "bg_epilogue"]
       + _pairs("btn_cu", "btn_pa", "btn_co")
       + [f"{s}_{i}" for s, k in (("trans", 4), ("hen", 4), ("effect_up", 3), ("op", 4), ("adv", 3)) for i in range(1, k + 1)]
       + [f"bg_{d}{i}" for d in ("cu", "pa", "co") for i in range(1, 6)]]
    + ["albumui/" + n for n in ["bg", "page_frame", "st_1", "st_2", "st_3", "viewer_frame", "detail_hint"]
       + _pairs("btn_left", "btn_right", "btn_back", "btn_share", "btn_detail", "btn_bonus")]
    + ["settings/" + n for n in ["bg", "btn_sound_on", "btn_sound_off", "transfer_panel"] + _pairs("btn_review", "btn_site", "btn_privacy", "btn_back", "btn_code_show", "btn_code_enter", "btn_copy", "btn_paste", "btn_ok", "btn_yes", "btn_no")]
    + ["promo/frame"]
    + [f"margin/{s}_{p}" for s in ("growth", "levelup", "title", "op", "lid", "wallpaper", "def", "epi", "album", "setup", "ending")
       + tuple(f"{d}{i}" for d in ("cu", "pa", "co") for i in range(1, 6))
       + tuple(f"{k}{e}" for k in ("end", "still") for e in range(1, 10)) for p in ("top", "bottom", "left", "right")]
)

FULL_STAGE = re.compile(r"^(growth/(bg_|noise)|story/(bg_|trans_\d+$|hen_|op_|epi_close)|ui/(ending_bg|title)|albumui/bg|settings/bg)")


def check(svg_root):
    """Problems found in the screen pictures (an empty list when all is well)."""
    svg_root = pathlib.Path(svg_root)
    problems = []
    info = {}
    for g in GROUPS:
        for svg in (svg_root / g).glob("*.svg"):
            name = f"{g}/{svg.stem}"
            try:
                r = ET.parse(svg).getroot()
                w, h = float(r.get("width")), float(r.get("height"))
            except (ET.ParseError, TypeError, ValueError) as e:
                problems.append(f"{name}: unreadable size ({e})")
                continue
            vb = [float(v) for v in (r.get("viewBox") or "").split()]
            if vb != [0, 0, w, h]:
                problems.append(f"{name}: viewBox {vb} does not match {w} x {h}")
            ax, ay = (float(v) for v in (r.get("data-anchor") or "0 0").split())
            if not (0 <= ax <= w and 0 <= ay <= h):
                problems.append(f"{name}: anchor {ax} {ay} outside the picture")
            if FULL_STAGE.match(name) and (w, h) != (640, 960):
                problems.append(f"{name}: full-stage picture is {w} x {h}")
            info[name] = (w, h, ax, ay)
    for name in REQUIRED:
        if name not in info:
            problems.append(f"{name}: missing")
    for name, v in info.items():
        if name.endswith("_off") and name[:-4] + "_on" in info and not name.startswith("settings/btn_sound"):
            on = info[name[:-4] + "_on"]
            if on != v:
                problems.append(f"{name}: pressed picture differs in size or anchor ({v} vs {on})")
            if (v[2], v[3]) != (v[0] / 2, v[1] / 2):
                problems.append(f"{name}: button not anchored at its centre")
    return problems
