#!/usr/bin/env python3
"""Writes assets/layout/growth.json: the growth screen, the girl in her box with her 25
looks and their poses, the three item kinds with their absorb animation, the HUD, the
buttons, the level-up clip, the sparkle and the first-run hint. The looks repeat one
pattern 25 times, so they are generated here rather than written by hand.

usage: gen_growth.py            writes assets/layout/growth.json
       gen_growth.py --check    exits 1 (and writes nothing) when growth.json is not what
                                this script writes: the test command runs this
       gen_growth.py --help     prints this help"""
import json
import pathlib
import sys

if any(a in ("-h", "--help") for a in sys.argv[1:]):
    print(__doc__)
    sys.exit(0)
if sys.argv[1:] not in ([], ["--check"]):
    print(__doc__, file=sys.stderr)
    sys.exit(2)

TEXT = "#4a3a35"
NONE = "#00000000"
symbols = {}


def text(name, value, x, y, w, h, size, align="center", font="bold", color=TEXT):
    return {"name": name, "x": x, "y": y,
            "text": {"value": value, "font": font, "size": size, "color": color,
                     "align": align, "width": w, "height": h}}


def button(symbol, picture):
    """A two-frame button look: frame 1 resting, frame 2 pressed."""
    symbols[symbol] = {"frames": 2, "labels": {"off": 1, "on": 2}, "children": [
        {"picture": picture + "_off", "frames": [1, 1]},
        {"picture": picture + "_on", "frames": [2, 2]}]}


# The girl: look clip zm (one frame per look), pose clip k1 per look (ls, lm, la).
looks = 25
symbols["PomrinLook"] = {
    "comment": "The look clip zm: frame N (label mN) shows look N with its pose clip k1.",
    "frames": looks, "labels": {f"m{n}": n for n in range(1, looks + 1)},
    "stops": list(range(1, looks + 1)),
    "children": [{"name": "k1", "symbol": f"PomrinPose_m{n}", "frames": [n, n]} for n in range(1, looks + 1)]}
for n in range(1, looks + 1):
    symbols[f"PomrinPose_m{n}"] = {
        "comment": f"Poses of look {n}: standing, walking, reacting; standing surprised (wow) and laughing (joy), "
                   "which her level-up shows.",
        "frames": 5, "labels": {"ls": 1, "lm": 2, "la": 3, "wow": 4, "joy": 5}, "stops": [1, 2, 3, 4, 5],
        "children": [
            {"picture": f"chara/m{n}_ls", "frames": [1, 1]},
            {"symbol": f"PomrinWalk_m{n}", "frames": [2, 2]},
            {"symbol": f"PomrinReact_m{n}", "frames": [3, 3]},
            {"name": "reaction", "symbol": "シンボル112_35", "frames": [3, 3]},
            {"picture": f"chara/m{n}_ls_surprise", "frames": [4, 4]},
            {"picture": f"chara/m{n}_ls_laughing", "frames": [5, 5]}]}
    symbols[f"PomrinWalk_m{n}"] = {"frames": 8, "children": [
        {"picture": f"chara/m{n}_lm1", "frames": [1, 4]},
        {"picture": f"chara/m{n}_lm2", "frames": [5, 8]}]}
    # the reaction to a swipe: a surprised look as the item flies at her, then happy hops
    symbols[f"PomrinReact_m{n}"] = {"frames": 24, "stops": [24], "children": [
        {"picture": f"chara/m{n}_ls_surprise", "frames": [1, 4]},
        {"picture": f"chara/m{n}_la1", "frames": [5, 8]},
        {"picture": f"chara/m{n}_la2", "frames": [9, 12]},
        {"picture": f"chara/m{n}_la1", "frames": [13, 16]},
        {"picture": f"chara/m{n}_la2", "frames": [17, 20]},
        {"picture": f"chara/m{n}_ls_laughing", "frames": [21, 24]}]}

symbols["シンボル112_35"] = {
    "comment": "Reaction clip: frame 20 lets the girl choose a new action; frame 21 returns to 20.",
    "frames": 21}

symbols["ダンボール箱_19"] = {
    "comment": "The box with the girl (dBox). Origin: the bottom centre of the box.",
    "frames": 1,
    "children": [
        {"name": "zm", "symbol": "PomrinLook"},
        {"name": "hitMc", "rect": {"w": 120, "h": 180, "color": NONE}, "x": -60, "y": -250}]}

# Items: three kinds, one behaviour.
for k in (1, 2, 3):
    symbols[f"cosu{k}Mc"] = {
        "comment": f"Item of kind {k}.",
        "frames": 1,
        "children": [
            {"name": "app", "symbol": f"ItemApp_{k}"},
            {"name": "hitMc", "rect": {"w": 60, "h": 60, "color": NONE}, "x": -30, "y": -30}]}
    symbols[f"ItemApp_{k}"] = {
        "comment": "The item's animation: lm moving, la absorbed.",
        "frames": 2, "labels": {"lm": 1, "la": 2}, "stops": [1, 2],
        "children": [
            {"symbol": f"ItemFloat_{k}", "frames": [1, 1]},
            {"symbol": f"ItemShrink_{k}", "frames": [2, 2]},
            {"symbol": "シンボル58_270", "frames": [2, 2]}]}
    symbols[f"ItemFloat_{k}"] = {"frames": 24, "children": [
        {"picture": f"item/cosu{k}_lm1", "frames": [1, 12], "keys": [{"frame": 1, "y": 0}, {"frame": 12, "y": -5}]},
        {"picture": f"item/cosu{k}_lm2", "frames": [13, 24], "y": -5,
         "keys": [{"frame": 13, "y": -5}, {"frame": 24, "y": 0}]}]}
    symbols[f"ItemShrink_{k}"] = {"frames": 28, "stops": [28], "children": [
        {"picture": f"item/cosu{k}_lm1",
         "keys": [{"frame": 1, "scale": 1, "alpha": 1}, {"frame": 8, "scale": 1.15},
                  {"frame": 28, "scale": 0.15, "alpha": 0}]}]}

symbols["シンボル58_270"] = {
    "comment": "Absorb clip: sparkles around the shrinking item; frame 28 ends the item.",
    "frames": 28,
    "children": [
        {"picture": "item/sparkle1", "x": -30, "y": -20, "mouse": False,
         "keys": [{"frame": 1, "scale": 0.2, "alpha": 0}, {"frame": 8, "scale": 1, "alpha": 1},
                  {"frame": 20, "x": -44, "y": -40, "alpha": 0.8}, {"frame": 28, "scale": 0.4, "alpha": 0}]},
        {"picture": "item/sparkle2", "x": 28, "y": -6, "mouse": False,
         "keys": [{"frame": 1, "scale": 0.2, "alpha": 0}, {"frame": 12, "scale": 1, "alpha": 1},
                  {"frame": 28, "x": 44, "y": -30, "scale": 0.5, "alpha": 0}]},
        {"picture": "item/sparkle3", "x": 0, "y": 26, "mouse": False,
         "keys": [{"frame": 1, "scale": 0.1, "alpha": 0}, {"frame": 16, "scale": 0.9, "alpha": 1},
                  {"frame": 28, "y": 40, "scale": 0.3, "alpha": 0}]}]}

# The moment an item is taken in: a burst and its experience floating up.
symbols["AbsorbPop"] = {
    "comment": "Burst where an item is taken in, with the experience it gave (gain: +2, or +4 once "
               "endf is set, written by the code) floating up; it takes itself away on frame 30.",
    "frames": 30,
    "children": [
        {"picture": "growth/kira1", "frames": [1, 14], "mouse": False,
         "keys": [{"frame": 1, "scale": 0.3, "alpha": 1}, {"frame": 7, "scale": 0.85, "alpha": 1},
                  {"frame": 14, "scale": 1.1, "alpha": 0}]},
        *[{"picture": f"item/sparkle{1 + i % 3}", "frames": [1, 18], "mouse": False,
           "keys": [{"frame": 1, "x": 0, "y": 0, "scale": 0.6, "alpha": 1},
                    {"frame": 18, "x": dx, "y": dy, "scale": 1.2, "alpha": 0}]}
          for i, (dx, dy) in enumerate([(-110, -56), (104, -70), (-80, 74), (96, 64), (-6, -118), (8, 108),
                                        (-128, 8), (126, -6)])],
        text("gainShadow", "+2", -77, -147, 160, 56, 44, color="#ffffff") | {
            "keys": [{"frame": 1, "y": -147, "alpha": 1}, {"frame": 22, "y": -212, "alpha": 1},
                     {"frame": 30, "y": -228, "alpha": 0}]},
        text("gain", "+2", -80, -150, 160, 56, 44, color="#f0609a") | {
            "keys": [{"frame": 1, "y": -150, "alpha": 1}, {"frame": 22, "y": -215, "alpha": 1},
                     {"frame": 30, "y": -231, "alpha": 0}]}]}

# The fever boost while it runs: a glowing frame, the time left, sparkles raining down.
GLOW = "#ffd25acc"
GLOW_SOFT = "#ff9cc466"


def rain(x, top, phase):
    """One falling sparkle; phase 0 falls over the whole loop (frames 2 .. 61), phase 1 is half a
    loop ahead (two spans), so the rain never empties at once."""
    fall = 640
    pic = f"item/sparkle{1 + (x // 70) % 3}"
    if phase == 0:
        return [{"picture": pic, "x": x, "frames": [2, 61], "mouse": False,
                 "keys": [{"frame": 2, "y": top, "alpha": 0}, {"frame": 8, "alpha": 1},
                          {"frame": 52, "alpha": 1}, {"frame": 61, "y": top + fall, "alpha": 0}]}]
    mid = top + fall / 2
    return [{"picture": pic, "x": x, "frames": [2, 31], "mouse": False,
             "keys": [{"frame": 2, "y": mid, "alpha": 1}, {"frame": 22, "alpha": 1},
                      {"frame": 31, "y": top + fall, "alpha": 0}]},
            {"picture": pic, "x": x, "frames": [32, 61], "mouse": False,
             "keys": [{"frame": 32, "y": top, "alpha": 0}, {"frame": 38, "alpha": 1},
                      {"frame": 61, "y": mid, "alpha": 1}]}]


symbols["FeverState"] = {
    "comment": "feverMc: frame 1 idle; frames 2 .. 61 loop while a fever boost runs: the glowing "
               "frame pulses, sparkles rain, and the gauge's fill (scaled by the code) shows the time left.",
    "frames": 61,
    "children": [
        *[piece for i, x in enumerate(range(40, 640, 80)) for piece in rain(x, 220 + (i % 3) * 30, i % 2)],
        *[{"rect": {"w": w, "h": h, "color": color}, "x": x, "y": y, "frames": [2, 61], "mouse": False,
           "keys": [{"frame": 2, "alpha": 0.45}, {"frame": 31, "alpha": 1}, {"frame": 61, "alpha": 0.45}]}
          for (x, y, w, h, color) in [
              (0, 0, 640, 12, GLOW), (0, 948, 640, 12, GLOW), (0, 12, 12, 936, GLOW), (628, 12, 12, 936, GLOW),
              (12, 12, 616, 14, GLOW_SOFT), (12, 934, 616, 14, GLOW_SOFT),
              (12, 26, 14, 908, GLOW_SOFT), (614, 26, 14, 908, GLOW_SOFT)]],
        {"picture": "growth/fever_track", "x": 216, "y": 224, "frames": [2, 61], "mouse": False},
        {"name": "gauge", "picture": "growth/fever_fill", "x": 220, "y": 240, "frames": [2, 61], "mouse": False},
        text("feverLabel", "フィーバー！", 216, 226, 404, 30, 22, color="#4a3a35") | {"frames": [2, 61]}]}

# HUD.
symbols["HudFill"] = {"frames": 1, "children": [{"picture": "growth/bar_fill"}]}
symbols["HudBar"] = {
    "comment": "The HUD bar bar1: level, experience, the three choice counters.",
    "frames": 1,
    "children": [
        {"picture": "growth/hud_bar"},
        {"picture": "growth/bar_track", "x": 127, "y": 81},
        {"name": "bar2", "symbol": "HudFill", "x": 127, "y": 81, "scaleX": 0},
        text("levTextField", "0", 26, 52, 80, 40, 28),
        text("expmTextField", "0/30", 178, 24, 96, 30, 20, "center"),
        text("cutext", "0", 352, 24, 36, 30, 20, "center"),
        text("patext", "0", 415, 24, 36, 30, 20, "center"),
        text("cotext", "0", 478, 24, 36, 30, 20, "center")]}

button("GrowthAlbumButton", "growth/btn_album")
button("GrowthSetupButton", "growth/btn_setup")
button("GrowthOfferButton", "growth/btn_movead")

symbols["GrowthBg"] = {
    "comment": "Backdrop: frame 1 the room, frame 2 the level-up burst.",
    "frames": 2, "stops": [1, 2], "children": [
        # the room (and the burst) runs on beyond the stage on a phone taller (or a window
        # wider) than 2:3
        *[{"picture": f"margin/{name}_{piece}", "x": x, "y": y, "frames": [frame, frame],
           "mouse": False, "beyondStage": True}
          for name, frame in (("growth", 1), ("levelup", 2))
          for piece, (x, y) in {"top": (-960, -240), "bottom": (-960, 960), "left": (-960, 0),
                                "right": (640, 0)}.items()],
        {"picture": "growth/bg_day", "frames": [1, 1]},
        {"picture": "growth/bg_levelup", "frames": [2, 2]}]}

symbols["GrowthKira"] = {
    "comment": "Level-up sparkle: frame 1 idle; played from frame 2 it sparkles and rests again.",
    "frames": 14, "stops": [1],
    "children": [
        {"picture": "growth/kira1", "frames": [2, 4], "scale": 1.6},
        {"picture": "growth/kira2", "frames": [5, 7], "scale": 1.7},
        {"picture": "growth/kira3", "frames": [8, 10], "scale": 1.8},
        {"picture": "growth/kira4", "frames": [11, 13], "scale": 1.9}]}

symbols["シンボル918_158"] = {
    "comment": "Level-up clip exmc: frame 1 idle, frame 2 runs the level-up.",
    "frames": 2,
    "children": [{"picture": "growth/levelup_banner", "frames": [2, 2], "mouse": False,
                  "keys": [{"frame": 2, "scale": 1}]}]}

symbols["シンボル689_151"] = {
    "comment": "First-run hint tyu1: frame 1 closed, frame 2 open with its close button. "
               "Only the button takes input: the items under the hint can be swiped.",
    "frames": 2,
    "children": [
        {"rect": {"w": 640, "h": 960, "color": "#4a3a3566"}, "x": -320, "y": -480, "frames": [2, 2],
         "mouse": False},
        {"picture": "growth/tyu1", "frames": [2, 2], "mouse": False},
        {"name": "cmwind_btn", "symbol": "CloseButton", "x": 226, "y": -176, "frames": [2, 2]}]}
button("CloseButton", "ui/btn_close")

symbols["シンボル316_12"] = {
    "comment": "Entry shimmer of the growth screen: frame 1 plays its sound; it stops on frame 10.",
    "frames": 10, "stops": [10],
    "children": [{"picture": "growth/noise", "frames": [1, 9], "mouse": False,
                  "keys": [{"frame": 1, "alpha": 0.9}, {"frame": 9, "alpha": 0}]}]}

# The rewarded offer window and the fever intro.
symbols["OfferStatus"] = {
    "comment": "Status clip ttc: frame 1 cool-down with the time left, 2 no video, 3 ready.",
    "frames": 3, "stops": [1, 2, 3],
    "children": [
        {"picture": "growth/ttc_cooldown", "frames": [1, 1]},
        text("timcount", " 15:00 ", 0, -17, 148, 34, 24, "center") | {"frames": [1, 1]},
        {"picture": "growth/ttc_none", "frames": [2, 2]},
        {"picture": "growth/ttc_ready", "frames": [3, 3]}]}
symbols["OfferWatchButton"] = {"frames": 1, "children": [{"picture": "growth/movep_off"}]}
symbols["シンボル970_154"] = {
    "comment": "Per-system picture: stops on frame 2 on iOS, goes on to frame 3 elsewhere.",
    "frames": 3,
    "children": [
        {"picture": "growth/sys_ios", "frames": [2, 2]},
        {"picture": "growth/sys_other", "frames": [3, 3]}]}
symbols["シンボル767_152"] = {
    "comment": "Rewarded offer window movew: frame 1 closed, frame 2 open.",
    "frames": 2,
    "children": [
        {"rect": {"w": 640, "h": 960, "color": "#4a3a3566"}, "x": -320, "y": -480, "frames": [2, 2]},
        {"picture": "growth/movew_panel", "frames": [2, 2]},
        {"name": "sysPicture", "symbol": "シンボル970_154", "x": 188, "y": -176, "frames": [2, 2]},
        {"name": "ttc", "symbol": "OfferStatus", "x": 0, "y": 146, "scale": 0.9, "frames": [2, 2]},
        {"name": "movep", "symbol": "OfferWatchButton", "x": 0, "y": 214, "scale": 0.85, "frames": [2, 2]},
        {"name": "cmwind_btn", "symbol": "CloseButton", "x": 246, "y": -246, "frames": [2, 2]}]}
symbols["シンボル1058_159"] = {
    "comment": "Fever intro box: frame 1 idle; played from frame 2 it bursts in and counts a use on frame 55.",
    "frames": 55, "stops": [1],
    "children": [
        {"picture": "growth/fever_1", "frames": [2, 9], "mouse": False,
         "keys": [{"frame": 2, "scale": 0.3, "alpha": 0.2}, {"frame": 9, "scale": 1.0, "alpha": 1}]},
        {"picture": "growth/fever_2", "frames": [10, 17], "mouse": False,
         "keys": [{"frame": 10, "scale": 1.15}, {"frame": 17, "scale": 1.0}]},
        {"picture": "growth/fever_3", "frames": [18, 54], "mouse": False,
         "keys": [{"frame": 18, "scale": 1.0, "alpha": 1}, {"frame": 44, "scale": 1.05, "alpha": 1},
                  {"frame": 54, "scale": 1.2, "alpha": 0}]}]}

# dBox never takes the pointer: wandering items pass behind her (the depth order), and a
# swipe across one there still reaches it.
symbols["ゲーム画面_10"] = {
    "comment": "The growth screen: set up on frame 2.",
    "frames": 2,
    "children": [
        {"name": "bg", "symbol": "GrowthBg"},
        {"name": "dBox", "symbol": "ダンボール箱_19", "x": 320, "y": 800, "mouse": False},
        {"name": "kira", "symbol": "GrowthKira", "x": 320, "y": 500, "mouse": False},
        {"name": "feverMc", "symbol": "FeverState", "mouse": False},
        {"name": "bar1", "symbol": "HudBar", "x": 20, "y": 14},
        {"name": "matmc", "picture": "growth/matmc", "x": 112, "y": 254},
        {"name": "albumBtn", "symbol": "GrowthAlbumButton", "x": 92, "y": 184},
        {"name": "setupBtn", "symbol": "GrowthSetupButton", "x": 244, "y": 184},
        {"name": "movead", "symbol": "GrowthOfferButton", "x": 396, "y": 184},
        {"name": "lineBtn", "symbol": "シンボル1553コピー_18", "x": 548, "y": 184},
        {"name": "exmc", "symbol": "シンボル918_158", "x": 320, "y": 112},
        {"name": "box", "symbol": "シンボル1058_159", "x": 320, "y": 420, "mouse": False},
        {"name": "movew", "symbol": "シンボル767_152", "x": 320, "y": 480},
        {"name": "tyu1", "symbol": "シンボル689_151", "x": 320, "y": 480},
        {"name": "noise", "symbol": "シンボル316_12", "mouse": False}]}

# The clip classes behind the symbols (registered in growth/ and settings/ clip_classes.cpp
# under the same names): each symbol names its class first.
CLASSES = {
    "ダンボール箱_19": "CardboardBox",
    "ゲーム画面_10": "GrowthScreen",
    "cosu1Mc": "Item",
    "cosu2Mc": "Item",
    "cosu3Mc": "Item",
    "シンボル767_152": "OfferWindow",
    "シンボル970_154": "SystemPicture",
    "シンボル1058_159": "FeverIntro",
    "シンボル58_270": "AbsorbClip",
    "シンボル112_35": "ReactionClip",
    "シンボル689_151": "FirstRunHint",
    "シンボル918_158": "LevelUpClip",
    "シンボル316_12": "EntryShimmer",
    "AbsorbPop": "AbsorbPop",
    "FeverState": "FeverState",
    "GrowthAlbumButton": "ReleaseFeedbackButton",
    "GrowthSetupButton": "ReleaseFeedbackButton",
    "GrowthOfferButton": "ReleaseFeedbackButton",
    "CloseButton": "ReleaseFeedbackButton",
}
for name, cls in CLASSES.items():
    symbols[name] = {"class": cls, **symbols[name]}

layout = {
    "comment": "Written by tools/layout/gen_growth.py; edit that script, not this file.",
    "symbols": symbols,
    "extend": {"MainTimeline": {"children": [
        {"name": "game", "symbol": "ゲーム画面_10", "frames": [11, 20]}]}},
}
out = pathlib.Path(__file__).resolve().parents[2] / "assets" / "layout" / "growth.json"
text = json.dumps(layout, ensure_ascii=False, indent=1) + "\n"
if sys.argv[1:] == ["--check"]:
    if not out.exists() or out.read_text() != text:
        print(f"{out}: differs from what tools/layout/gen_growth.py writes; run it, or edit the "
              "script instead of the file", file=sys.stderr)
        sys.exit(1)
    print(f"{out}: as generated")
else:
    out.write_text(text)
    print(f"wrote {out}")
