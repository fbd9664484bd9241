"""What the browser build's tools read alike from the game's data folder (assets/): the
strings of a data file's values, and the game's font files."""
import json
from pathlib import Path


def strings(value):
    """Every string in a JSON value (its objects' values and its lists' items), in order;
    the keys are left out."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def game_fonts(assets, tool):
    """The game's fonts by name -> the file found, as assets/config/fonts.json says (its
    folders in order, relative ones inside the asset folder). A font in none of them stops
    `tool` naming the font and the folders."""
    cfg = json.loads((Path(assets) / "config/fonts.json").read_text(encoding="utf-8"))
    out = {}
    for name, file in cfg["fonts"].items():
        for folder in cfg["folders"]:
            base = Path(folder) if Path(folder).is_absolute() else Path(assets) / folder
            if (base / file).is_file():
                out[name] = base / file
                break
        else:
            raise SystemExit(f"{tool}: font '{name}' ({file}) is in none of {cfg['folders']}")
    return out
