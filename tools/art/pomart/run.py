"""Every picture group by name, the inventories, and the reproducibility check that
regenerates everything into a temporary folder and compares it with the committed files."""
import filecmp
import pathlib
import tempfile

from . import album, chara, inventory_chara, inventory_ui, items, places, screens, stills
from .paths import DOCS, REPO, SVG, svg_root, writing_to

CHARA_GROUPS = {"chara": [chara.sprites, chara.portraits], "item": [items.items],
                "album": [album.album], "scene": [places.scenes],
                "still": [stills.stills]}
UI_GROUPS = {name: [fn] for name, fn in screens.GROUPS.items()}
CHARA_DOC = "art_inventory_chara.md"
UI_DOC = "art_inventory_ui.md"


def write_docs(docs, which):
    """Rewrites the inventories in docs (a folder) for which: a subset of {"chara", "ui"}."""
    docs = pathlib.Path(docs)
    if "chara" in which:
        inventory_chara.inventory(docs / CHARA_DOC)
    if "ui" in which:
        inventory_ui.write(svg_root(), docs / UI_DOC)


def generate(groups, names, docs=DOCS, which=()):
    """Writes the named groups (of the table groups), then the inventories of which."""
    for name in names:
        for fn in groups[name]:
            fn()
    write_docs(docs, which)


def _svgs(root, folders):
    return {p.relative_to(root).as_posix() for d in folders for p in (root / d).glob("*.svg")}


def differences(groups, which):
    """Regenerates every group of groups (and the inventories of which) in a temporary folder;
    returns one line per SVG or inventory that is missing, extra or different."""
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        with writing_to(tmp / "svg"):
            generate(groups, list(groups), docs=tmp, which=which)
        fresh_root = tmp / "svg"
        dirs = sorted(p.name for p in fresh_root.iterdir() if p.is_dir())
        fresh, kept = _svgs(fresh_root, dirs), _svgs(SVG, dirs)
        problems += ["not generated: assets/art/svg/%s" % r for r in sorted(kept - fresh)]
        problems += ["not committed: assets/art/svg/%s" % r for r in sorted(fresh - kept)]
        problems += ["differs: assets/art/svg/%s" % r for r in sorted(fresh & kept)
                     if not filecmp.cmp(fresh_root / r, SVG / r, shallow=False)]
        for doc in sorted(p.name for p in tmp.glob("*.md")):
            if not (DOCS / doc).exists() or not filecmp.cmp(tmp / doc, DOCS / doc, shallow=False):
                problems.append("differs: %s" % (DOCS / doc).relative_to(REPO))
    return problems

