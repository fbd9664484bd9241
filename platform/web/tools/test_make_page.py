#!/usr/bin/env python3
"""Tests of the browser page's picture steps that decide what is stored: the rectangles in
which two pictures differ (a patch is those rectangles and nothing else, so a rectangle one
pixel short leaves a seam of the base's pixels in the picture), which pack holds a picture
(a wide screen's side margins in their own pack, which no screen waits for; every screen
but the first pack's waits for the pack of the whole fonts; a zoomed
picture's @2x in the pack of the screen that zooms it), which fonts a text goes in, and how far a picture's alpha may
be from its PNG's (the check that holds every picture, and the rounding that makes the
alpha cheaper, which must stay within it)."""
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path
from unittest import mock

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_pictures  # noqa: E402
import make_page  # noqa: E402

W, H = 40, 30


def picture(path, draws, size=(W, H)):
    """A PNG of `size` (W x H unless told): half-transparent grey, with each
    (x, y, w, h, colour) rectangle drawn."""
    args = ["convert", "-size", f"{size[0]}x{size[1]}", "xc:rgba(128,128,128,0.5)"]
    for x, y, w, h, colour in draws:
        args += ["-fill", colour, "-draw", f"rectangle {x},{y} {x + w - 1},{y + h - 1}"]
    subprocess.run(args + ["PNG32:" + str(path)], check=True)
    return path


class ChangedRects(unittest.TestCase):
    def test_the_rectangles_hold_every_pixel_that_differs_and_no_more(self):
        cases = [  # (what the second picture has drawn over the first, the rectangles)
            ("the same", [], None),
            ("in the middle", [(10, 8, 5, 4, "red")], [(10, 8, 5, 4)]),
            ("the top left corner", [(0, 0, 3, 2, "red")], [(0, 0, 3, 2)]),
            ("the bottom right corner", [(W - 4, H - 3, 4, 3, "blue")], [(W - 4, H - 3, 4, 3)]),
            ("all of it", [(0, 0, W, H, "white")], [(0, 0, W, H)]),
            ("one pixel of the left edge", [(0, 12, 1, 1, "red")], [(0, 12, 1, 1)]),
            ("only in alpha", [(5, 6, 2, 2, "rgba(128,128,128,1)")], [(5, 6, 2, 2)]),
            # two spots: the rectangle around both (W x H) costs more than them and a piece
            ("two opposite corners", [(0, 0, 1, 1, "red"), (W - 1, H - 1, 1, 1, "red")],
             [(0, 0, 1, 1), (W - 1, H - 1, 1, 1)]),
        ]
        with tempfile.TemporaryDirectory() as work:
            base = picture(Path(work) / "base.png", [])
            for i, (what, draws, want) in enumerate(cases):
                with self.subTest(what):
                    other = picture(Path(work) / f"other{i}.png", draws)
                    self.assertEqual(make_page.changed_rects(base, other), want)

    def test_changes_far_apart_are_pieces_and_the_pieces_put_over_the_base_give_the_picture(self):
        big = 120  # wide enough for the pieces to cost less than one rectangle around all
        cases = [  # (what differs, the pieces)
            ("above and below", [(10, 2, 20, 6, "red"), (40, 100, 30, 8, "blue")],
             [(10, 2, 20, 6), (40, 100, 30, 8)]),
            ("left and right", [(0, 30, 6, 50, "red"), (110, 20, 10, 70, "blue")],
             [(0, 30, 6, 50), (110, 20, 10, 70)]),
            # above, then below it two side by side: cut across, then down the lower part
            ("one above two", [(30, 0, 60, 10, "red"), (0, 90, 10, 30, "blue"), (100, 100, 20, 20, "green")],
             [(30, 0, 60, 10), (0, 90, 10, 30), (100, 100, 20, 20)]),
            ("close together: one", [(10, 10, 30, 30, "red"), (42, 12, 30, 30, "blue")], [(10, 10, 62, 32)]),
        ]
        with tempfile.TemporaryDirectory() as work:
            def draw(path, draws):
                return picture(path, draws, (big, big))
            base = draw(Path(work) / "base.png", [])
            for i, (what, draws, want) in enumerate(cases):
                with self.subTest(what):
                    other = draw(Path(work) / f"other{i}.png", draws)
                    rects = make_page.changed_rects(base, other)
                    self.assertEqual(rects, want)
                    # the patch file as the build cuts it, put over the base as the program does
                    patch = make_page.crop_patches(Path(work), {f"other{i}": ("base", rects, None)},
                                                   Path(work) / "patches")[f"other{i}"]
                    entry = make_page.patch_entry("base", rects, None)
                    files = {}
                    for name, png in (("base", base), (f"other{i}", patch)):  # lossless: only the cut shows
                        files[name] = Path(work) / f"{name}.webp"
                        subprocess.run(["cwebp", "-quiet", "-lossless", "-exact", str(png), "-o", str(files[name])],
                                       check=True)
                    shown = check_pictures.composed(f"other{i}", {f"other{i}": entry}, files, work)
                    same = subprocess.run(["compare", "-metric", "AE", str(other), shown, "null:"],
                                          capture_output=True, text=True).stderr
                    self.assertEqual(float(same.split()[0]), 0, f"{entry}")


def with_alpha(path, alpha_args):
    """A PNG of one orange whose alpha is the grey picture ImageMagick's alpha_args make."""
    subprocess.run(["convert", *alpha_args, "-write", "mpr:a", "+delete", "mpr:a", "-fill", "rgb(230,120,40)",
                    "-colorize", "100", "mpr:a", "-alpha", "off", "-compose", "CopyOpacity", "-composite",
                    "PNG32:" + str(path)], check=True)
    return path


def alpha_levels(path):
    out = subprocess.run(["convert", str(path), "-alpha", "extract", "-format", "%k", "info:"],
                         check=True, capture_output=True, text=True).stdout
    return int(out)


class AlphaTolerance(unittest.TestCase):
    # 16 x 10, alpha 100 but for an opaque block at the top left and a transparent one at
    # the bottom right; (4, 1) is beside the opaque block, (9, 4) beside neither.
    BASE = ["-size", "16x10", "xc:gray(100)", "-fill", "white", "-draw", "rectangle 0,0 3,3",
            "-fill", "black", "-draw", "rectangle 12,6 15,9"]

    def test_only_what_cannot_be_seen_passes(self):
        edge, soft = check_pictures.ALPHA_EDGE_FUZZ, check_pictures.ALPHA_SOFT_FUZZ
        cases = [  # (what, the pixel, its alpha in the copy, passes)
            ("a transparent pixel made faint (a halo)", (13, 8), 1, False),
            ("an opaque pixel made a little transparent (a hole)", (1, 1), 254, False),
            ("an edge pixel off as far as it may be", (4, 1), 100 + edge, True),
            ("an edge pixel off by one more", (4, 1), 100 - edge - 1, False),
            ("a soft pixel off as far as it may be", (9, 4), 100 + soft, True),
            ("a soft pixel off by one more (a band in a gradient)", (9, 4), 100 - soft - 1, False),
        ]
        with tempfile.TemporaryDirectory() as work:
            png = with_alpha(Path(work) / "png.png", self.BASE)
            self.assertEqual(check_pictures.alpha_breaks(str(png), str(png)), 0)
            for i, (what, (x, y), alpha, passes) in enumerate(cases):
                with self.subTest(what):
                    copy = with_alpha(Path(work) / f"copy{i}.png",
                                      self.BASE + ["-fill", f"gray({alpha})", "-draw", f"point {x},{y}"])
                    self.assertEqual(check_pictures.alpha_breaks(str(png), str(copy)), 0 if passes else 1)

    def test_lighter_alpha_has_fewer_levels_within_the_tolerance(self):
        pictures = {  # antialiased outlines, a soft gradient, both
            "an outline": ["-size", "64x48", "xc:black", "-fill", "white", "-draw", "circle 32,24 32,6"],
            "a gradient": ["-size", "64x48", "gradient:gray(60)-gray(110)"],
            "a disc on a gradient, a cut": ["-size", "64x48", "gradient:gray(60)-gray(110)", "-fill", "white",
                                            "-draw", "circle 32,24 32,10", "-fill", "black",
                                            "-draw", "rectangle 0,0 9,47"],
        }
        with tempfile.TemporaryDirectory() as work:
            for i, (what, args) in enumerate(pictures.items()):
                with self.subTest(what):
                    png = with_alpha(Path(work) / f"png{i}.png", args)
                    light = make_page.lighter_alpha(png, Path(work) / f"light{i}.png")
                    self.assertEqual(check_pictures.alpha_breaks(str(png), str(light)), 0)
                    self.assertLess(alpha_levels(light), alpha_levels(png))
                    colour = subprocess.run(["compare", "-metric", "AE", "(", str(png), "-alpha", "off", ")",
                                             "(", str(light), "-alpha", "off", ")", "null:"],
                                            capture_output=True, text=True).stderr
                    self.assertEqual(float(colour.split()[0]), 0)


class QualityLadder(unittest.TestCase):
    def test_a_picture_ends_at_the_lowest_quality_that_passes_in_steps_of_one_from_the_floor(self):
        # noise: a higher quality makes a larger file or one as large (cwebp's qualities
        # share quantizers in pairs), so "passes" can be "at least as large as at quality t",
        # and the picture must end as large as at t (at the floor, below it); each t is
        # larger than the quality below it
        cases = [("on a step", 50, 50), ("between steps", 52, 52), ("just above the floor", 41, 41),
                 ("the floor", 40, 40), ("below the floor", 30, 40), ("near the top", 88, 88)]
        with tempfile.TemporaryDirectory() as work:
            work = Path(work)
            png = work / "noise.png"
            subprocess.run(["convert", "-seed", "7", "-size", "64x64", "xc:gray", "+noise", "Random",
                            "PNG32:" + str(png)], check=True)
            colours = make_page.WEBP_COLOURS
            make_page.WEBP_COLOURS = ("plain",)
            try:
                def size_at(q):
                    f = work / f"at{q}.webp"
                    subprocess.run(["cwebp", "-quiet", *make_page.webp_mode(q, "plain"), str(png), "-o", str(f)],
                                   check=True)
                    return f.stat().st_size
                for what, t, want in cases:
                    with self.subTest(what):
                        least = size_at(t)
                        dst = work / "dst.webp"
                        self.assertTrue(make_page.encode_first_within(png, dst, work,
                                                                      lambda f: f.stat().st_size >= least))
                        self.assertEqual(dst.stat().st_size, size_at(want))
            finally:
                make_page.WEBP_COLOURS = colours


class PlanPacks(unittest.TestCase):
    def test_side_margins_go_into_their_own_pack_except_the_first_packs(self):
        layout = {"symbols": {
            "MainTimeline": {"labels": {"op": 2, "game": 3}, "children": [
                {"frames": [1, 2], "symbol": "Title"},
                {"frames": [3, 3], "symbol": "Room"}]},
            "Title": {"children": [{"picture": "margin/title_left"}, {"picture": "margin/title_top"},
                                   {"picture": "ui/title"}]},
            "Room": {"children": [{"picture": "margin/room_left"}, {"picture": "margin/room_right"},
                                  {"picture": "margin/room_top"}, {"picture": "growth/bg"}]}}}
        packs = {"rest": "growth",
                 "wide": {"name": "sides", "pictures": ["margin/.*_left", "margin/.*_right"]},
                 "packs": [{"name": "start", "screens": ["", "op"]},
                           {"name": "growth", "screens": ["game"]}]}
        names = {"margin/title_left", "margin/title_top", "ui/title", "margin/room_left",
                 "margin/room_right", "margin/room_top", "growth/bg", "margin/unused_right"}
        with tempfile.TemporaryDirectory() as work:
            (Path(work) / "assets/layout").mkdir(parents=True)
            (Path(work) / "platform/web").mkdir(parents=True)
            (Path(work) / "assets/layout/a.json").write_text(json.dumps(layout))
            (Path(work) / "platform/web/packs.json").write_text(json.dumps(packs))
            order, where, needs = make_page.plan_packs(work, names)
        self.assertEqual(order, ["start", "growth", "sides"])
        self.assertEqual(where, {
            "margin/title_left": "start", "margin/title_top": "start", "ui/title": "start",
            "margin/room_left": "sides", "margin/room_right": "sides", "margin/room_top": "growth",
            "growth/bg": "growth", "margin/unused_right": "sides"})
        self.assertEqual(needs, {"": ["start"], "op": ["start"], "game": ["start", "growth"]})


    def test_every_screen_but_the_first_packs_waits_for_the_whole_fonts(self):
        layout = {"symbols": {
            "MainTimeline": {"labels": {"op": 2, "game": 3, "ev": 4}, "children": [
                {"frames": [1, 1], "symbol": "Title"}, {"frames": [2, 2], "symbol": "Op"},
                {"frames": [3, 3], "symbol": "Room"}]},
            "Title": {"children": [{"picture": "ui/title"}]},
            "Op": {"children": [{"picture": "op/bg"}]},
            "Room": {"children": [{"picture": "growth/bg"}]}}}
        names = {"ui/title", "op/bg", "growth/bg"}
        packs = {"rest": "growth", "fonts": {"pack": "op"},
                 "packs": [{"name": "start", "screens": [""]}, {"name": "op", "screens": ["op"]},
                           {"name": "growth", "screens": ["game", "ev"]}]}
        with tempfile.TemporaryDirectory() as work:
            (Path(work) / "assets/layout").mkdir(parents=True)
            (Path(work) / "platform/web").mkdir(parents=True)
            (Path(work) / "assets/layout/a.json").write_text(json.dumps(layout))
            (Path(work) / "platform/web/packs.json").write_text(json.dumps(packs))
            _order, _where, needs = make_page.plan_packs(work, names)
            # a screen without a picture of the fonts' pack (or without any) waits for it too
            self.assertEqual(needs, {"": ["start"], "op": ["start", "op"], "game": ["start", "op", "growth"],
                                     "ev": ["start", "op"]})
            for wrong in ("start", "nowhere"):
                with self.subTest(fonts=wrong):
                    (Path(work) / "platform/web/packs.json").write_text(json.dumps({**packs, "fonts": {"pack": wrong}}))
                    with self.assertRaises(SystemExit) as e:
                        make_page.plan_packs(work, names)
                    self.assertIn(f"'fonts' names '{wrong}'", str(e.exception))


class DrawnTexts(unittest.TestCase):
    """Which fonts a data file's text goes in: a layout's texts in their fields' fonts, a
    file's key that a table names in the fonts of the fields that show it (as the layout
    gives them, found by symbol or class), any other in both, and the files never drawn in
    none; a table naming a field no layout has stops the build."""
    LAYOUT = {"symbols": {
        "Box": {"class": "DialogueBox", "children": [{"name": "line", "text": {"value": ""}}]},
        "Button": {"children": [{"name": "caption", "text": {"value": "", "font": "bold"}},
                                {"name": "note", "text": {"value": "押す", "font": "regular"}}]},
        "Title": {"children": [{"text": {"value": "題", "font": "bold"}}, {"picture": "ui/名前"}]}}}
    TABLE = [("story/*.json", "lines", [("DialogueBox", "line")]),
             ("story/*.json", "choices", [("Button", "caption")]),
             ("config/strings.json", "strings", ["bold"])]

    def drawn(self, files, table=TABLE, layout=LAYOUT):
        with tempfile.TemporaryDirectory() as work:
            assets = Path(work) / "assets"
            for rel, doc in {"layout/a.json": layout, **files}.items():
                (assets / rel).parent.mkdir(parents=True, exist_ok=True)
                (assets / rel).write_text(json.dumps(doc, ensure_ascii=False), encoding="utf-8")
            with mock.patch.object(make_page, "DRAWN_IN", table):
                texts = make_page.drawn_texts(assets, {"regular": None, "bold": None})
        return {t: sorted(f) for f, t, _where in texts}

    def test_each_text_goes_in_the_fonts_of_the_fields_that_show_it(self):
        files = {"story/a.json": {"scene": "a", "lines": ["「行」"], "choices": {"cu": "選"}, "extra": ["他"]},
                 "config/strings.json": {"strings": {"x": "字"}},
                 "config/other.json": {"y": "謎"},
                 "text/phrases.json": {"phrases": ["「句」"]}}
        drawn = self.drawn(files)
        cases = [  # (text, the fonts it goes in)
            ("「行」", ["regular"]),  # the field's font: the layout gives none, so regular
            ("選", ["bold"]),
            ("字", ["bold"]),  # a font the table names itself
            ("押す", ["regular"]), ("題", ["bold"]),  # the layouts' own texts
            ("他", ["bold", "regular"]),  # a key the table does not name
            ("謎", ["bold", "regular"]),  # a file the table does not name
            ("a", ["bold", "regular"]),
        ]
        for text, fonts in cases:
            with self.subTest(text):
                self.assertEqual(drawn.get(text), fonts)
        for never in ("「句」", "ui/名前"):  # the phrase marks; a picture's name
            self.assertNotIn(never, drawn)
        # the field's font changed in the layout: its texts follow
        bold_box = json.loads(json.dumps(self.LAYOUT))
        bold_box["symbols"]["Box"]["children"][0]["text"]["font"] = "bold"
        self.assertEqual(self.drawn(files, layout=bold_box)["「行」"], ["bold"])

    def test_a_table_naming_a_field_no_layout_has_stops_the_build(self):
        for who, field in (("Nowhere", "line"), ("DialogueBox", "caption")):
            with self.subTest(who=who, field=field):
                with self.assertRaises(SystemExit) as e:
                    self.drawn({"story/a.json": {"lines": ["「行」"]}},
                               table=[("story/*.json", "lines", [(who, field)])])
                self.assertIn(f"'{field}'", str(e.exception))
                self.assertIn(f"'{who}'", str(e.exception))


class PlanPieces(unittest.TestCase):
    """A wide picture's middle in its pack, its sides in the wide screen's (the first pack
    keeps its own), each piece's file with the neighbour's column beside each join, and the
    pieces put together as the program draws them are the picture again."""

    def plan(self, work, names, where, middle=(4, 4)):
        cfg = {"pieces": {"pictures": ["margin/.*_top", "story/around"], "middle": list(middle)}}
        (Path(work) / "platform/web").mkdir(parents=True, exist_ok=True)
        (Path(work) / "platform/web/packs.json").write_text(json.dumps(cfg))
        return make_page.plan_pieces(work, Path(work) / "art", names, where, "start", "sides")

    def test_the_pieces_go_where_they_are_seen_and_put_together_are_the_picture(self):
        with tempfile.TemporaryDirectory() as work:
            art = Path(work) / "art"
            for n in ("margin/room_top", "margin/title_top", "story/around", "margin/room_left"):
                (art / f"{n}.png").parent.mkdir(parents=True, exist_ok=True)
                subprocess.run(["convert", "-size", "12x3", "xc:none", "-fx",
                                "i % 2 ? rgb(250, 20 * i, 10 * j) : rgba(5, 100 + 10 * i, 200, 0.5)",
                                "PNG32:" + str(art / f"{n}.png")], check=True)
            where = {"margin/room_top": "growth", "margin/title_top": "start", "story/around": "def",
                     "margin/room_left": "sides"}
            table, cuts = self.plan(work, set(where), where)
            self.assertEqual(sorted(table), ["margin/room_top", "margin/title_top", "story/around"])
            self.assertEqual(table["margin/room_top"], {"w": 12, "h": 3, "pieces": [
                {"file": "margin/room_top.left", "at": [0, 0, 4, 3], "from": [0, 0]},
                {"file": "margin/room_top.middle", "at": [4, 0, 4, 3], "from": [1, 0]},
                {"file": "margin/room_top.right", "at": [8, 0, 4, 3], "from": [1, 0]}]})
            self.assertEqual({f: (x, w) for f, (_n, x, w, _p) in cuts.items() if f.startswith("margin/room_top")},
                             {"margin/room_top.left": (0, 5), "margin/room_top.middle": (3, 6),
                              "margin/room_top.right": (7, 5)})
            packs = {f: c[3] for f, c in cuts.items()}
            for name, (middle, sides) in {"margin/room_top": ("growth", "sides"),
                                          "margin/title_top": ("start", "start"),
                                          "story/around": ("def", "sides")}.items():
                self.assertEqual((packs[f"{name}.left"], packs[f"{name}.middle"], packs[f"{name}.right"]),
                                 (sides, middle, sides), name)
            pngs = make_page.cut_pieces(art, cuts, Path(work) / "pieces")
            files = {}
            for f, png in pngs.items():
                files[f] = Path(work) / "webp" / f"{f}.webp"
                files[f].parent.mkdir(parents=True, exist_ok=True)
                subprocess.run(["cwebp", "-quiet", "-lossless", "-exact", str(png), "-o", str(files[f])], check=True)
            for name in table:
                shown = check_pictures.put_together(name, table, files, work)
                diff = subprocess.run(["compare", "-metric", "AE", str(art / f"{name}.png"), shown, "null:"],
                                      capture_output=True, text=True).stderr
                self.assertEqual(float(diff.split()[0]), 0, name)

    def test_a_picture_with_no_columns_beside_its_middle_stops_the_build(self):
        with tempfile.TemporaryDirectory() as work:
            art = Path(work) / "art/margin"
            art.mkdir(parents=True)
            subprocess.run(["convert", "-size", "8x3", "xc:red", "PNG32:" + str(art / "room_top.png")], check=True)
            with self.assertRaisesRegex(SystemExit, "margin/room_top is 8 wide"):
                self.plan(work, {"margin/room_top"}, {"margin/room_top": "growth"}, middle=(4, 4))


class PlanZoomed(unittest.TestCase):
    def plan(self, zoomed_txt, packs, layout, where, with_2x):
        with tempfile.TemporaryDirectory() as work:
            (Path(work) / "assets/art").mkdir(parents=True)
            (Path(work) / "assets/layout").mkdir(parents=True)
            (Path(work) / "platform/web").mkdir(parents=True)
            (Path(work) / "assets/art/zoomed.txt").write_text(zoomed_txt)
            (Path(work) / "assets/layout/a.json").write_text(json.dumps(layout))
            (Path(work) / "platform/web/packs.json").write_text(json.dumps(packs))
            art = Path(work) / "art"
            for n in with_2x:
                (art / f"{n}@2x.png").parent.mkdir(parents=True, exist_ok=True)
                (art / f"{n}@2x.png").write_bytes(b"")
            return make_page.plan_zoomed(work, art, set(where), where)

    def test_a_picture_zoomed_past_the_next_set_comes_at_2x_in_the_pack_of_the_screen_that_zooms_it(self):
        zoomed = "# her level-up\nchara/m*_ls_laughing\nchara/m1_la2\nalbum/icon_closed\nstory/fin\ngrowth/kira*\n"
        packs = {"zoomed": {"code": {"chara/m\\d+_ls_laughing": 2.4, "chara/m1_la2": 1.3},
                            "packs": {"chara/m1_la2": "endings"}}}
        layout = {"symbols": {
            "Album": {"children": [{"picture": "album/icon_closed"},
                                   {"picture": "album/icon_closed", "keys": [{"frame": 1, "scale": 1.8}]}]},
            # drawn at 1.5 by the symbol around it, at 1.2 by its own scale
            "Burst": {"children": [{"symbol": "Kira", "scale": 1.5}, {"picture": "growth/kira2", "scale": 1.2}]},
            "Kira": {"children": [{"picture": "growth/kira1"}]},
            "End": {"children": [{"picture": "story/fin", "scaleX": 1.1, "scaleY": 1.25}]}}}
        where = {"chara/m1_ls_laughing": "growth", "chara/m12_ls_laughing": "growth",
                 "chara/m1_la2": "growth", "chara/m2_la2": "growth", "album/icon_closed": "album",
                 "chara/m1_ls": "growth", "chara/m1/old_ls_laughing": "growth", "story/fin": "endings",
                 "growth/kira1": "growth", "growth/kira2": "growth"}
        twice, alone = self.plan(zoomed, packs, layout, where, list(where))
        # in the 1x's own pack the @2x replaces it; zoomed on another pack's screen, it goes
        # there beside the 1x; a picture not named (or a * across a folder), or zoomed no
        # more than the renderer's step of 1.25, stays 1x only
        self.assertEqual(twice, {"chara/m1_ls_laughing@2x": "growth", "chara/m12_ls_laughing@2x": "growth",
                                 "chara/m1_la2@2x": "endings", "album/icon_closed@2x": "album",
                                 "growth/kira1@2x": "growth"})
        self.assertEqual(alone, {"chara/m1_ls_laughing", "chara/m12_ls_laughing", "album/icon_closed",
                                 "growth/kira1"})

    def test_a_zoomed_picture_without_its_2x_rendering_stops_the_build(self):
        where = {"story/fin": "endings"}
        with self.assertRaises(SystemExit) as e:
            self.plan("story/fin\n", {"zoomed": {"code": {"story/fin": 2}}}, {"symbols": {}}, where, [])
        self.assertIn("story/fin", str(e.exception))

    def test_the_games_level_up_poses_and_ending_futures_come_at_2x_where_they_are_zoomed(self):
        # the game's own list and packs: every look's two level-up poses at @2x alone in
        # the growth screen's pack; the ending screen's futures at @2x in the endings' pack
        repo = Path(__file__).resolve().parents[3]
        poses = [f"chara/m{look}_ls_{face}" for look in range(1, 26) for face in ("surprise", "laughing")]
        futures = [f"chara/m{look}_la2" for look in [1, *range(17, 26)]]
        where = {n: "growth" for n in poses + futures + ["chara/m2_la2", "chara/m5_ls"]}
        with tempfile.TemporaryDirectory() as work:
            for n in where:
                (Path(work) / f"{n}@2x.png").parent.mkdir(parents=True, exist_ok=True)
                (Path(work) / f"{n}@2x.png").write_bytes(b"")
            twice, alone = make_page.plan_zoomed(repo, Path(work), set(where), where)
        self.assertEqual(twice, {**{f"{n}@2x": "growth" for n in poses},
                                 **{f"{n}@2x": "endings" for n in futures}})
        self.assertEqual(alone, set(poses))


if __name__ == "__main__":
    unittest.main()
