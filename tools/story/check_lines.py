#!/usr/bin/env python3
"""Check every story file in assets/story: line counts, length, brackets, faces; and the
album's notes on her nine futures (futures.json).

Usage: tools/story/check_lines.py [story_dir]
Prints one problem per line as  file:key[index]: message  and exits 1 if any.
"""
import json
import os
import sys

MIN_LEN, MAX_LEN = 7, 60
# The faces every portrait has (chara/portrait_m<look>_<face>); the game knows the same.
FACES = ("smile", "surprise", "tears", "embarrassed", "determined", "laughing")
CAPTION_MIN, CAPTION_MAX = 4, 14

LAYOUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "layout")


def layout_counts(layout_dir=LAYOUT_DIR):
    """The line counts the layouts' frames hold, derived from their labels (the layout is the
    one place that says where lines stand): scene -> (before, cu, pa, co) for the event
    scenes (labels cu, pa, co; the choice frame just before cu) and ending -> (first, second)
    for the endings (label pause), and the opening's line count. A screen is the name the
    root clip gives its symbol."""
    symbols, screens = {}, {}
    for f in sorted(os.listdir(layout_dir)):
        if not f.endswith(".json"):
            continue
        with open(os.path.join(layout_dir, f), encoding="utf-8") as fh:
            data = json.load(fh)
        symbols.update(data.get("symbols", {}))
        for child in data.get("extend", {}).get("MainTimeline", {}).get("children", []):
            if "name" in child and "symbol" in child:
                screens[child["name"]] = child["symbol"]
    events, endings = {}, {}
    # the opening: a line on every frame but the first (its transition) and the last
    if "op" in screens:
        opening_lines = symbols.get(screens["op"], {}).get("frames", 2) - 2
    else:
        opening_lines = 0
    for screen, symbol in screens.items():
        d = symbols.get(symbol, {})
        labels, frames = d.get("labels", {}), d.get("frames", 1)
        if all(k in labels for k in ("cu", "pa", "co")):
            cu, pa, co = labels["cu"], labels["pa"], labels["co"]
            events[screen] = (cu - 1 - 2, pa - cu - 1, co - pa - 1, frames - co)
        elif "pause" in labels:
            endings[screen] = (labels["pause"] - 2, frames - labels["pause"] - 1)
    # the epilogue: runs between its labels
    epilogue = {}
    if "ending2" in screens:
        lab = symbols.get(screens["ending2"], {}).get("labels", {})
        if all(k in lab for k in ("choice", "end1", "cu_pause", "cu_after", "cu_closing", "end2", "end3")):
            epilogue = {"before": lab["choice"] - 2, "cu": lab["cu_pause"] - lab["end1"],
                        "cu_after": lab["cu_closing"] - lab["cu_after"], "pa": lab["end3"] - lab["end2"]}
    return events, endings, opening_lines, epilogue


EVENT_COUNTS, ENDING_COUNTS, OPENING_LINES, EPILOGUE_COUNTS = layout_counts()


def expected_layout(scene):
    """Return ({key: count}, [choice keys]) for a scene id, or None."""
    if scene in EVENT_COUNTS:
        b, cu, pa, co = EVENT_COUNTS[scene]
        return {"before": b, "cu": cu, "pa": pa, "co": co}, ["cu", "pa", "co"]
    if scene in ENDING_COUNTS:
        first, second = ENDING_COUNTS[scene]
        return {"first": first, "second": second}, []
    if scene == "op":
        return {"lines": OPENING_LINES}, []
    if scene == "ending2":
        return EPILOGUE_COUNTS, ["cu", "pa"]
    return None


def check_line(text):
    """Return a list of problems with one speech line."""
    if not isinstance(text, str):
        return ["not a string"]
    problems = []
    n = len(text)
    if n < MIN_LEN or n > MAX_LEN:
        problems.append("length %d, must be %d..%d" % (n, MIN_LEN, MAX_LEN))
    if not (text.startswith("「") and text.endswith("」")):
        problems.append("must start with 「 and end with 」")
    inner = text[1:-1]
    if "「" in inner or "」" in inner:
        problems.append("stray corner bracket inside the line")
    if "\n" in text or "\r" in text:
        problems.append("contains a newline")
    for ch in ",.!?":
        if ch in text:
            problems.append("half-width %r, use full-width punctuation" % ch)
    return problems


def split_line(entry):
    """Return (text, face, problems) of one entry: a string, or {"text", "face"}.

    Every line of our files names its face, so a line without one is a problem here
    (the game itself would show the file's default face).
    """
    if isinstance(entry, str):
        return entry, None, ["no face"]
    if not isinstance(entry, dict):
        return None, None, ["not a line: a string or an object with text and face"]
    problems = ["unknown field %r" % k for k in sorted(set(entry) - {"text", "face"})]
    face = entry.get("face")
    if face is None:
        problems.append("no face")
    elif face not in FACES:
        problems.append("unknown face %r, must be one of %s" % (face, ", ".join(FACES)))
    return entry.get("text"), face, problems


def check_caption(text):
    if not isinstance(text, str):
        return ["not a string"]
    problems = []
    n = len(text)
    if n < CAPTION_MIN or n > CAPTION_MAX:
        problems.append("caption length %d, must be %d..%d" % (n, CAPTION_MIN, CAPTION_MAX))
    if any(c in text for c in "「」\n"):
        problems.append("caption must have no brackets or newlines")
    return problems


def check_file(path):
    name = os.path.basename(path)
    out = []
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        return ["%s: cannot read: %s" % (name, e)]
    if not isinstance(data, dict):
        return ["%s: top level must be an object" % name]
    scene = data.get("scene")
    if scene != name[:-len(".json")]:
        out.append("%s: scene is %r, expected %r" % (name, scene, name[:-5]))
    layout = expected_layout(scene)
    if layout is None:
        return out + ["%s: unknown scene %r" % (name, scene)]
    counts, choice_keys = layout
    allowed = set(counts) | {"scene", "face"} | ({"choices"} if choice_keys else set())
    if "face" in data and data["face"] not in FACES:
        out.append("%s:face: unknown default face %r" % (name, data["face"]))
    for key in sorted(set(data) - allowed):
        out.append("%s: unexpected key %r" % (name, key))
    for key, want in counts.items():
        lines = data.get(key)
        if not isinstance(lines, list):
            out.append("%s:%s: missing list" % (name, key))
            continue
        if len(lines) != want:
            out.append("%s:%s: %d lines, expected %d" % (name, key, len(lines), want))
        for i, entry in enumerate(lines):
            text, _, problems = split_line(entry)
            for p in problems + check_line(text):
                out.append("%s:%s[%d]: %s" % (name, key, i, p))
    if choice_keys:
        choices = data.get("choices")
        if not isinstance(choices, dict):
            out.append("%s:choices: missing object" % name)
        else:
            if sorted(choices) != sorted(choice_keys):
                out.append("%s:choices: keys %s, expected %s"
                           % (name, sorted(choices), sorted(choice_keys)))
            for key in choice_keys:
                if key in choices:
                    for p in check_caption(choices[key]):
                        out.append("%s:choices.%s: %s" % (name, key, p))
    return out


NOTES_FILE = "futures.json"


def check_notes(path):
    """The album's few lines about each future: {"futures": {"end1": text, ..., "end9": text}}."""
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        return ["%s: cannot read: %s" % (NOTES_FILE, e)]
    futures = data.get("futures") if isinstance(data, dict) else None
    if not isinstance(futures, dict):
        return ["%s: no \"futures\" object" % NOTES_FILE]
    out = []
    wanted = ["end%d" % k for k in range(1, 10)]
    for key in sorted(set(futures) - set(wanted)):
        out.append("%s:futures.%s: not an ending" % (NOTES_FILE, key))
    for key in wanted:
        text = futures.get(key)
        if not isinstance(text, str) or not text:
            out.append("%s:futures.%s: missing" % (NOTES_FILE, key))
            continue
        if len(text) > 80:
            out.append("%s:futures.%s: length %d, at most 80 fit the page" % (NOTES_FILE, key, len(text)))
        for ch in ",.!?":
            if ch in text:
                out.append("%s:futures.%s: half-width %r, use full-width punctuation" % (NOTES_FILE, key, ch))
    return out


def main(argv):
    if any(a in ("-h", "--help") for a in argv[1:]):
        print(__doc__)
        return 0
    here = os.path.dirname(os.path.abspath(__file__))
    story_dir = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "assets", "story")
    files = sorted(f for f in os.listdir(story_dir) if f.endswith(".json") and f != NOTES_FILE)
    problems = check_notes(os.path.join(story_dir, NOTES_FILE))
    seen = set()
    for f in files:
        problems += check_file(os.path.join(story_dir, f))
        seen.add(f[:-5])
    wanted = set(EVENT_COUNTS) | set(ENDING_COUNTS) | {"op", "ending2"}
    for scene in sorted(wanted - seen):
        problems.append("%s.json: missing" % scene)
    # the same line used twice anywhere is a stock line
    where = {}
    for f in files:
        try:
            with open(os.path.join(story_dir, f), encoding="utf-8") as fh:
                data = json.load(fh)
        except (OSError, ValueError):
            continue
        for key, val in data.items() if isinstance(data, dict) else []:
            if isinstance(val, list):
                for i, entry in enumerate(val):
                    text = entry.get("text") if isinstance(entry, dict) else entry
                    if isinstance(text, str):
                        where.setdefault(text, []).append("%s:%s[%d]" % (f, key, i))
    for text, places in sorted(where.items()):
        if len(places) > 1:
            problems.append("%s: line repeated in %s" % (places[0], ", ".join(places[1:])))
    for p in problems:
        print(p)
    total = sum(len(places) for places in where.values())
    print("%d files, %d lines, %d problems" % (len(files), total, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
