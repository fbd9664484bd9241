#!/usr/bin/env python3
"""The browser's whole cut fonts against what the game really draws: the headless game
plays itself through all nine endings and the epilogue, then opens every picture of the
album and every ending's details, then the transfer code window through each of its
messages, each run writing the texts it drew by font (pomrin2 --drawn-texts). Every
character of each text must be among those make_page cuts that font to; a text the cut's
table puts in the other font alone would draw blanks in the browser.

    test_drawn_fonts.py PATH_TO_POMRIN2
"""
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_page  # noqa: E402
from game_data import game_fonts  # noqa: E402

REPO = Path(__file__).resolve().parents[3]
POMRIN2 = None


def album_walk():
    """Commands that open each of the album's 25 pictures (an ending's with its details)
    and close it again."""
    out = ["tick 20", "tap cm/cmwind_btn", "tap game/albumBtn", "tick 1"]
    page = 1
    for n in range(1, 26):
        want = (n - 1) // 12 + 1
        out += ["swipe left"] * (want - page)
        page = want
        out += ["tick 40", f"tap alb/level{page}/em{(n - 1) % 12 + 1}", "tick 30"]
        if n >= 17:
            out += [f"tap alb/plf/stl{n - 16}Btn", "tick 5"]
        out += ["tap alb/plf/backMc/backBtn", "tick 10"]
    return out


def transfer_walk(code):
    """Commands that show the record's code and copy it, then enter nothing, a short code,
    a code with a character it cannot hold and at last the code itself, and replace the
    record with it."""
    return ["tick 20", "tap cm/cmwind_btn", "tap game/setupBtn", "tick 1",
            "text clipboard on", "tap codeBtn", "tick 2", "tap copyBtn", "tick 2", "tap closeBtn",
            "tap inputBtn", "tick 2", "tap okBtn", "tick 2",
            "text type ABC", "tap okBtn", "tick 2",
            f"text type {code[3:]}", "text type I", "tap okBtn", "tick 2",
            f"text erase {len(code) + 4}", f"text type {code}", "tap okBtn", "tick 2",
            "tap yesBtn", "tick 2", "tap closeBtn", "tick 2"]


class DrawnTextsInTheirCut(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        work = Path(cls.work.name)
        record = work / "record"
        record.mkdir()
        run = [POMRIN2, "--headless", "--seed", "7", "--data-dir", str(record)]
        subprocess.run(run + ["--autoplay", "--drawn-texts", str(work / "play.json")], check=True,
                       capture_output=True)
        export = subprocess.run(run, input="transfer export\n", check=True, capture_output=True,
                                text=True).stdout.strip()
        subprocess.run(run + ["--drawn-texts", str(work / "album.json")], input="\n".join(album_walk()) + "\n",
                       check=True, capture_output=True, text=True)
        subprocess.run(run + ["--drawn-texts", str(work / "transfer.json")],
                       input="\n".join(transfer_walk(export)) + "\n", check=True, capture_output=True, text=True)
        cls.drawn = {}
        for f in ("play", "album", "transfer"):
            for font, texts in json.loads((work / f"{f}.json").read_text(encoding="utf-8")).items():
                cls.drawn.setdefault(font, set()).update(texts)
        cls.fonts = game_fonts(REPO / "assets", "test")
        cls.cut = {n: set(t) for n, t in make_page.whole_characters(REPO, cls.fonts).items()}

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_the_runs_drew_the_texts_of_every_kind(self):
        # the walks reached what they are for: else the check below would hold for nothing
        futures = json.loads((REPO / "assets/story/futures.json").read_text(encoding="utf-8"))["futures"]
        transfer = json.loads((REPO / "assets/config/transfer.json").read_text(encoding="utf-8"))
        ending = json.loads((REPO / "assets/story/end9.json").read_text(encoding="utf-8"))
        epilogue = json.loads((REPO / "assets/story/ending2.json").read_text(encoding="utf-8"))
        every = set().union(*self.drawn.values())
        kinds = [  # (what, a text the runs must have drawn)
            ("an ending's last line", ending["second"][-1]["text"] if isinstance(ending["second"][-1], dict)
             else ending["second"][-1]),
            ("an epilogue choice", epilogue["choices"]["pa"]),
            ("the ninth ending's details", futures["end9"]),
            ("the transfer window's placeholder", transfer["placeholder"]),
            ("its message once the record is replaced", transfer["done"]),
            ("its message for a code with a wrong character", transfer["errors"]["badCharacter"]),
        ]
        for what, text in kinds:
            with self.subTest(what):
                self.assertIn(text, every)
        self.assertTrue(any(t.startswith("No.25") for t in every), "the album's last caption")

    def test_every_drawn_character_is_in_its_fonts_cut(self):
        self.assertLessEqual(set(self.drawn), set(self.fonts))
        for font, texts in sorted(self.drawn.items()):
            lacking = sorted({(c, t) for t in texts for c in t if c >= " " and c not in self.cut[font]})
            self.assertEqual(lacking[:10], [], f"drawn in {font}, not in its whole cut")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    POMRIN2 = sys.argv.pop(1)
    unittest.main()
