#!/usr/bin/env python3
"""Writes the picture manifest: for every SVG under SRC, its name (path without .svg),
its size in stage units (the root element's width and height) and its anchor (the
optional data-anchor="x y" attribute of the root element, default "0 0"): the point of
the picture that sits at the position of the node showing it. With PNG_DIR (the rendered
pictures), a picture whose every pixel is opaque at every scale is marked "opaque": the
renderer copies it without blending."""
import json, pathlib, re, subprocess, sys
import xml.etree.ElementTree as ET

def number(text, what, path):
    m = re.fullmatch(r"\s*(-?[0-9.]+)\s*(px)?\s*", text or "")
    if not m:
        sys.exit(f"{path}: root element needs a plain {what}, got {text!r}")
    return float(m.group(1))

def opaque_pictures(png_dir):
    """Names of the pictures whose PNGs (1x, 2x and any 4x) have no transparent pixel."""
    pngs = sorted(str(p) for p in png_dir.rglob("*.png"))
    if not pngs:
        return set()
    listing = subprocess.run(["identify", "-format", "%i %[opaque]\n", *pngs],
                             check=True, capture_output=True, text=True).stdout
    verdict = {}
    for line in listing.splitlines():
        path, _, flag = line.rpartition(" ")
        name = pathlib.Path(path).relative_to(png_dir).with_suffix("").as_posix()
        name = re.sub(r"@[24]x$", "", name)
        verdict[name] = verdict.get(name, True) and flag.lower() == "true"
    return {name for name, opaque in verdict.items() if opaque}

def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] in ("-h", "--help"):
        sys.exit("usage: build_manifest.py SVG_DIR OUT_JSON [PNG_DIR]")
    src, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    opaque = opaque_pictures(pathlib.Path(sys.argv[3])) if len(sys.argv) > 3 else set()
    pictures = {}
    for svg in sorted(src.rglob("*.svg")):
        root = ET.parse(svg).getroot()
        w = number(root.get("width"), "width", svg)
        h = number(root.get("height"), "height", svg)
        ax, ay = 0.0, 0.0
        anchor = root.get("data-anchor")
        if anchor:
            parts = anchor.split()
            if len(parts) != 2:
                sys.exit(f"{svg}: data-anchor must be 'x y', got {anchor!r}")
            ax, ay = (number(p, "data-anchor", svg) for p in parts)
        name = svg.relative_to(src).with_suffix("").as_posix()
        pictures[name] = {"w": w, "h": h, "ax": ax, "ay": ay}
        if name in opaque:
            pictures[name]["opaque"] = True
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(json.dumps({"pictures": pictures}, ensure_ascii=False, indent=1))

if __name__ == "__main__":
    main()
