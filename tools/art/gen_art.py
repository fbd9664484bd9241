#!/usr/bin/env python3
"""Writes every picture of the game (her, her items, the album and every screen) under
assets/art/svg/ and both inventories in docs/. Run from anywhere.
Usage: gen_art.py [group ...]   (any group of gen_chara.py or gen_ui.py; default all)
       gen_art.py --check       regenerate everything into a temporary folder and fail if any
                                SVG or inventory differs from the committed one"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from pomart import cli, inventory_ui, run  # noqa: E402
from pomart.paths import SVG  # noqa: E402

if __name__ == "__main__":
    sys.exit(cli.main(sys.argv[1:], __doc__, {**run.CHARA_GROUPS, **run.UI_GROUPS}, {"chara", "ui"},
                      extra_check=lambda: inventory_ui.check(SVG)))
