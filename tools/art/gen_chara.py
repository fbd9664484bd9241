#!/usr/bin/env python3
"""Writes every picture of Pomrin, her items and the album under assets/art/svg/, then
docs/art_inventory_chara.md. Run from anywhere.
Usage: gen_chara.py [group ...]   (groups: chara item album scene; default all)
       gen_chara.py --check       regenerate into a temporary folder, fail if any file differs"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from pomart import cli, run  # noqa: E402

if __name__ == "__main__":
    sys.exit(cli.main(sys.argv[1:], __doc__, run.CHARA_GROUPS, {"chara"}))
