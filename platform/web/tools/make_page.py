#!/usr/bin/env python3
"""Makes the browser build's page in the build folder, beside pomrin2.js/.wasm:

  core.data/.js    the game's data files, sounds and fonts (/game/assets, /game/sound, /game/fonts)
  art1x.data/.js   the pictures at stage scale, art2x.data/.js at 2x, both under their plain
                   names in /game/art; the page loads one set, by its pixel ratio
  index.html, app.js, style.css, manifest.webmanifest, icons/, sw.js

The fonts are cut down to the characters the game's texts use (plus ASCII, kana and
full-width forms) when fontTools is there. sw.js is stamped with a hash of every file it
caches, so a new build is a new version of the cached game. Packs are remade only when
their inputs changed.
"""
import argparse
import hashlib
import html
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

def game_fonts(assets):
    """The game's fonts by name -> the file found, as assets/config/fonts.json says (its
    folders in order, relative ones inside the asset folder)."""
    cfg = json.loads((Path(assets) / "config/fonts.json").read_text(encoding="utf-8"))
    out = {}
    for name, file in cfg["fonts"].items():
        for folder in cfg["folders"]:
            base = Path(folder) if Path(folder).is_absolute() else Path(assets) / folder
            if (base / file).is_file():
                out[name] = base / file
                break
        else:
            raise SystemExit(f"web page: font '{name}' ({file}) is in none of {cfg['folders']}")
    return out


def digest_tree(paths):
    h = hashlib.sha256()
    for p in sorted(paths):
        st = p.stat()
        h.update(f"{p}:{st.st_size}:{st.st_mtime_ns}\n".encode())
    return h.hexdigest()


def files_under(d):
    return [p for p in Path(d).rglob("*") if p.is_file()]


def pack(packager, out_dir, name, mounts, inputs, stamp_dir):
    """Runs Emscripten's file packager for one data package, unless its inputs are as before."""
    key = digest_tree(inputs) + json.dumps(mounts)
    stamp = stamp_dir / f"{name}.stamp"
    data, js = out_dir / f"{name}.data", out_dir / f"{name}.js"
    if stamp.exists() and stamp.read_text() == key and data.exists() and js.exists():
        return
    args = [sys.executable, packager, str(data), "--js-output=" + str(js), "--no-node"]
    for src, dst in mounts:
        args += ["--preload", f"{src}@{dst}"]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    stamp.write_text(key)


def game_characters(assets):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars |= set(chr(c) for c in range(0x3000, 0x3100))  # CJK punctuation, kana
    chars |= set(chr(c) for c in range(0xFF01, 0xFF5F))  # full-width forms
    chars |= set("…‥―─～・♪♥☆★○●◎◇◆□■△▲▽▼※→←↑↓")
    for p in Path(assets).rglob("*.json"):
        chars |= set(p.read_text(encoding="utf-8"))
    # Texts written in the code (the simulated ads' notes, messages).
    for folder in ("shell", "growth", "story", "collection", "settings", "outside", "platform", "engine"):
        for p in (Path(assets).parent / folder).rglob("*.[ch]*"):
            if p.suffix in (".cpp", ".h"):
                chars |= set(p.read_text(encoding="utf-8"))
    return "".join(sorted(c for c in chars if c >= " "))


def make_fonts(assets, out, stamp_dir, fonts):
    out.mkdir(parents=True, exist_ok=True)
    text = game_characters(assets)
    # Debian's fontTools belongs to Debian's Python, which need not be the one running this.
    python = None
    for candidate in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([candidate, "-c", "import fontTools.subset"],
                          capture_output=True).returncode == 0:
            python = candidate
            break
    if python is None:
        print("web page: fontTools is missing; the fonts go in whole", file=sys.stderr)
    key = hashlib.sha256(text.encode()).hexdigest() + (" subset hinted" if python else " whole")
    stamp = stamp_dir / "fonts.stamp"
    key += json.dumps({n: str(p) for n, p in fonts.items()})
    if stamp.exists() and stamp.read_text() == key and all((out / p.name).exists() for p in fonts.values()):
        return
    for name, src in fonts.items():
        dst = out / src.name
        if python:
            (stamp_dir / "chars.txt").write_text(text, encoding="utf-8")
            subprocess.run([python, "-m", "fontTools.subset", str(src),
                            "--text-file=" + str(stamp_dir / "chars.txt"),
                            "--output-file=" + str(dst), "--layout-features=*",
                            "--hinting"], check=True)
        else:
            shutil.copyfile(src, dst)
    stamp.write_text(key)


def make_icons(source, rsvg, icons, stamp_dir):
    """The home-screen icons: her portrait on the game's pink, square (and a maskable one
    with room around it for the system's mask)."""
    svg = (Path(source) / "assets/art/svg/chara/portrait_m1.svg").read_text(encoding="utf-8")
    inner = re.sub(r"^<svg[^>]*>|</svg>\s*$", "", svg.strip())
    key = hashlib.sha256(svg.encode()).hexdigest()
    stamp = stamp_dir / "icons.stamp"
    if stamp.exists() and stamp.read_text() == key:
        return
    icons.mkdir(parents=True, exist_ok=True)

    def square(scale, name, size):
        # The portrait is 400 x 520; show her head and shoulders in a 520 square.
        w = 520
        k = scale
        tx = (w - 400 * k) / 2
        ty = (w - 520 * k) / 2 + 30 * k
        doc = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{w}" viewBox="0 0 {w} {w}">'
               f'<rect width="{w}" height="{w}" fill="#ffd6e6"/>'
               f'<circle cx="{w/2}" cy="{w/2}" r="{w*0.46}" fill="#fff3f7"/>'
               f'<g transform="translate({tx} {ty}) scale({k})">{inner}</g></svg>')
        tmp = stamp_dir / f"{name}.svg"
        tmp.write_text(doc, encoding="utf-8")
        subprocess.run([rsvg, "-w", str(size), "-h", str(size), "-o", str(icons / f"{name}.png"), str(tmp)],
                       check=True)

    square(1.0, "icon-192", 192)
    square(1.0, "icon-512", 512)
    square(1.0, "apple-touch-icon", 180)
    square(0.78, "maskable-512", 512)
    stamp.write_text(key)


def quantize(pairs):
    """The 2x pictures are most of a phone's first download: pngquant turns them into
    palette pictures (visually the same at a phone's pixel density, about 60 % smaller).
    The copy keeps its source's time, so that it is made again only when the source changes."""
    pngquant = shutil.which("pngquant")
    if not pngquant or not pairs:
        return
    from concurrent.futures import ThreadPoolExecutor

    def one(pair):
        src, dst = pair
        # Exit 98/99: the result would not be smaller or not good enough; the copy stays.
        subprocess.run([pngquant, "--quality", "70-95", "--speed", "3", "--force",
                        "--skip-if-larger", "--output", str(dst), str(src)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        st = src.stat()
        os.utime(dst, ns=(st.st_atime_ns, st.st_mtime_ns))

    with ThreadPoolExecutor(max_workers=6) as pool:
        list(pool.map(one, pairs))


def page_texts(path):
    """The page's texts: the keys "page.*" of the game's text table."""
    table = json.loads(path.read_text(encoding="utf-8")).get("strings", {})
    return {k: v for k, v in table.items() if k.startswith("page.")}


def fill_texts(text, texts, where):
    """Puts the page's texts in for their {{page.key}} marks; an unknown key stops the build
    naming the file and the key."""
    def one(m):
        key = m.group(1)
        if key not in texts:
            raise SystemExit(f"{where}: '{{{{{key}}}}}' is no key of assets/config/strings.json")
        if where.suffix == ".html":
            return html.escape(texts[key], quote=True)
        return json.dumps(texts[key], ensure_ascii=False)[1:-1]
    for key in re.findall(r'(?:TEXT\[|say\()"(page\.[a-zA-Z0-9_.]+)"', text):
        if key not in texts:
            raise SystemExit(f"{where}: the text '{key}' is no key of assets/config/strings.json")
    return re.sub(r"\{\{([a-zA-Z0-9_.]+)\}\}", one, text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--packager", required=True)
    ap.add_argument("--rsvg", required=True)
    a = ap.parse_args()
    src, out = Path(a.source), Path(a.build)
    stage = out / "web-stage"
    stamps = stage / "stamps"
    stamps.mkdir(parents=True, exist_ok=True)

    # Game data: every data file but the pictures' SVG sources; the fonts by the browser's paths.
    core = stage / "core"
    assets_out = core / "assets"
    if assets_out.exists():
        shutil.rmtree(assets_out)
    shutil.copytree(src / "assets", assets_out, ignore=shutil.ignore_patterns("art"))
    (assets_out / "config").mkdir(parents=True, exist_ok=True)
    fonts = game_fonts(src / "assets")
    (assets_out / "config/fonts.json").write_text(json.dumps(
        {"folders": ["/game/fonts"], "fonts": {n: p.name for n, p in fonts.items()}}, indent=1) + "\n")
    make_fonts(src / "assets", core / "fonts", stamps, fonts)
    pack(a.packager, out, "core",
         [(str(assets_out), "/game/assets"), (str(out / "assets/sound"), "/game/sound"),
          (str(core / "fonts"), "/game/fonts")],
         files_under(assets_out) + files_under(out / "assets/sound") + files_under(core / "fonts"),
         stamps)

    # Pictures: one set per pixel ratio, each with the manifest.
    art = out / "assets/art"
    pngs = [p for p in files_under(art) if p.suffix == ".png"]
    for name, pick in (("art1x", lambda p: not p.stem.endswith("@2x")),
                       ("art2x", lambda p: p.stem.endswith("@2x"))):
        d = stage / name
        chosen = [p for p in pngs if pick(p)]
        # Both sets use the plain names: the renderer's 2x look-up falls back to them, and a
        # capture (the share picture) finds them too.
        def target(p):
            rel = p.relative_to(art)
            return d / rel.with_name(rel.name.replace("@2x.png", ".png"))
        wanted = {target(p) for p in chosen} | {d / "pictures.json"}
        fresh = []
        for p in chosen + [art / "pictures.json"]:
            t = target(p)
            t.parent.mkdir(parents=True, exist_ok=True)
            if not t.exists() or t.stat().st_mtime_ns != p.stat().st_mtime_ns:
                shutil.copy2(p, t)
                fresh.append((p, t))
        if name == "art2x":
            quantize([(p, t) for p, t in fresh if t.suffix == ".png"])
        for p in files_under(d):
            if p not in wanted:
                p.unlink()
        pack(a.packager, out, name, [(str(d), "/game/art")], files_under(d), stamps)

    # The page itself.
    page = src / "platform/web/page"
    sizes = {n: (out / n).stat().st_size for n in
             ("pomrin2.wasm", "core.data", "art1x.data", "art2x.data")}
    texts = page_texts(src / "assets/config/strings.json")
    for p in page.iterdir():
        if p.name == "sw.js":
            continue
        text = p.read_text(encoding="utf-8")
        if p.name == "app.js":
            text = text.replace("__SIZES__", json.dumps(sizes))
            text = text.replace("__TEXT__", json.dumps(texts, ensure_ascii=False))
        text = fill_texts(text, texts, p)
        (out / p.name).write_text(text, encoding="utf-8")
    make_icons(src, a.rsvg, out / "icons", stamps)

    cached = ["index.html", "app.js", "style.css", "manifest.webmanifest", "pomrin2.js",
              "pomrin2.wasm", "core.js", "core.data", "art1x.js", "art1x.data", "art2x.js",
              "art2x.data"] + sorted(f"icons/{p.name}" for p in (out / "icons").glob("*.png"))
    h = hashlib.sha256()
    for name in cached:
        h.update(name.encode())
        h.update((out / name).read_bytes())
    sw = (page / "sw.js").read_text(encoding="utf-8")
    sw = sw.replace("__VERSION__", h.hexdigest()[:16]).replace("__FILES__", json.dumps(cached))
    (out / "sw.js").write_text(sw, encoding="utf-8")
    (out / "version.txt").write_text(h.hexdigest()[:16] + "\n")


if __name__ == "__main__":
    main()
