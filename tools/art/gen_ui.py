#!/usr/bin/env python3
"""Writes the SVG sources of every screen picture (groups growth, offer, story, albumui,
settings, ending, promo, title) under assets/art/svg/, then docs/art_inventory_ui.md.
Run from anywhere:

    python3 tools/art/gen_ui.py            # all groups
    python3 tools/art/gen_ui.py growth     # only some groups
    python3 tools/art/gen_ui.py --check    # every picture present (sizes, anchors, button
                                           # pairs) and identical to a fresh regeneration
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from pomart import cli, inventory_ui, run  # noqa: E402
from pomart.paths import SVG  # noqa: E402

if __name__ == "__main__":
    sys.exit(cli.main(sys.argv[1:], __doc__, run.UI_GROUPS, {"ui"},
                      extra_check=lambda: inventory_ui.check(SVG)))
