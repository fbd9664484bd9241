#!/usr/bin/env python3
"""Tests of the browser fonts' check on the game's own texts, with cuts made as the page
build makes them: the check passes the build's cuts, and names the character and the cut
when the first pack's cut lacks a character an early screen or the program draws (or the dot
an ellipsis is raised to), when a font's whole cut lacks a character drawn in that font (a
story's character drawn in both, one drawn in the bold font alone), and when the first cut's
glyphs are another font's (a text drawn before the whole cut came would change look when it
comes)."""
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_fonts  # noqa: E402
import make_page  # noqa: E402
from game_data import game_fonts  # noqa: E402

REPO = Path(__file__).resolve().parents[3]


class BrowserCuts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.fonts = game_fonts(REPO / "assets", "test")
        cls.cuts = Path(cls.work.name) / "cuts"
        stamps = Path(cls.work.name) / "stamps"
        stamps.mkdir()
        cls.early = make_page.early_characters(REPO, cls.fonts)
        whole = make_page.whole_characters(REPO, cls.fonts)
        make_page.make_fonts(REPO, cls.cuts / "early", cls.cuts / "whole", stamps, cls.fonts)
        drawn = check_fonts.drawn_characters(REPO / "assets", cls.fonts)
        # a character the story draws in both fonts (a line and a choice) and no early screen
        cls.story = min(c for c in drawn["regular"] if c in drawn["bold"] and c not in cls.early["bold"]
                        and drawn["regular"][c].startswith("assets/story/"))
        # a character drawn in the bold font alone (a choice, a title), not before the whole cut
        cls.bold = min(c for c in drawn["bold"] if c not in drawn["regular"] and c not in cls.early["bold"])

        def without(texts, c):
            return {n: t.replace(c, "") for n, t in texts.items()}
        for what, texts in (("early-no-po", without(cls.early, "ポ")),
                            ("early-no-dot", without(cls.early, "・")),
                            ("whole-no-story", without(whole, cls.story)),
                            ("whole-no-bold", without(whole, cls.bold))):
            make_page.cut_fonts(texts, cls.cuts / what, stamps, cls.fonts, what)
        # the regular font's first cut cut from the bold one
        other = {"regular": cls.fonts["bold"]}
        make_page.cut_fonts(cls.early, cls.cuts / "early-other", stamps, other, "other")
        shutil.move(cls.cuts / "early-other" / cls.fonts["bold"].name,
                    cls.cuts / "early-other" / cls.fonts["regular"].name)
        shutil.copy(cls.cuts / "early" / cls.fonts["bold"].name, cls.cuts / "early-other")

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def build_with(self, early, whole):
        build = Path(self.work.name) / f"build-{early}-{whole}"
        if not build.exists():
            shutil.copytree(self.cuts / early, build / "web-stage/core/fonts")
            shutil.copytree(self.cuts / whole, build / "web-stage/fonts-whole")
        return build

    def test_the_cuts_hold_what_is_drawn_with_them(self):
        cases = [  # (what, first cut, whole cut, what the lines say: one piece per font)
            ("as the page build cuts them", "early", "whole", []),
            ("the first cut without a character of the UI texts", "early-no-po", "whole",
             ["browser first cut bold (Mplus1-Bold.otf): U+30DD 'ポ' (assets/config/strings.json)"]),
            ("the first cut without the dot its ellipsis is raised to", "early-no-dot", "whole",
             ["browser first cut bold (Mplus1-Bold.otf): U+30FB '・' (the height of '…'"]),
            ("the whole cut without a story's character", "early", "whole-no-story",
             [f"browser whole cut regular (Mplus2-Medium.otf): U+{ord(self.story):04X}",
              f"browser whole cut bold (Mplus1-Bold.otf): U+{ord(self.story):04X}"]),
            ("the bold whole cut without a character drawn in bold alone", "early", "whole-no-bold",
             [f"browser whole cut bold (Mplus1-Bold.otf): U+{ord(self.bold):04X}"]),
            ("the first cut's glyphs another font's", "early-other", "whole",
             ["browser first cut regular: U+0041 'A' draws otherwise than in the whole cut"]),
        ]
        for what, early, whole, lines in cases:
            with self.subTest(what):
                bad = check_fonts.problems(REPO, self.build_with(early, whole))
                for line in lines:
                    self.assertTrue(any(b.startswith(line) for b in bad), "\n".join([line, "in:", *bad]))
                self.assertEqual(bad == [], lines == [], "\n".join(bad))
                if what == "the first cut's glyphs another font's":
                    self.assertFalse(any(" bold" in b for b in bad), "\n".join(bad))
                if what == "the bold whole cut without a character drawn in bold alone":
                    self.assertEqual(len(bad), 1, "\n".join(bad))

    def test_an_early_screen_that_draws_a_story_character_needs_it_in_the_first_cut(self):
        # the title shows a story's character: it must be in both fonts' first cuts
        real = make_page.screen_texts
        make_page.screen_texts = lambda assets: {**real(assets), "": real(assets)[""] | {self.story}}
        try:
            bad = check_fonts.problems(REPO, self.build_with("early", "whole"))
        finally:
            make_page.screen_texts = real
        for name in self.fonts:
            self.assertTrue(any(f"browser first cut {name} " in b and "the screen ''" in b for b in bad),
                            "\n".join(bad))


if __name__ == "__main__":
    unittest.main()
