"""Where the pictures go. The generators write under `svg_root()`: the repository's
assets/art/svg/ normally, a temporary folder while `--check` compares them."""
import contextlib
import pathlib

REPO = pathlib.Path(__file__).resolve().parents[3]
SVG = REPO / "assets" / "art" / "svg"
DOCS = REPO / "docs"

_root = [SVG]


def svg_root():
    """The folder the generators write SVGs into (one subfolder per group)."""
    return _root[-1]


@contextlib.contextmanager
def writing_to(folder):
    """Sends every picture written inside the block to folder instead of assets/art/svg/."""
    _root.append(pathlib.Path(folder))
    try:
        yield
    finally:
        _root.pop()
