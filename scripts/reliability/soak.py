#!/usr/bin/env python3
"""Soak: plays millions of ticks through every screen (opening, growth field, album,
settings, the story scenes, the endings, the ending screen and the epilogue) and reports
the game's resident memory and the time per 100,000 ticks at the start and the end.

    python3 scripts/reliability/soak.py --ticks 5000000            # the long soak
    python3 scripts/reliability/soak.py --ticks 400000 --max-growth-kb 4096
                                                                   # the test command's

With --max-growth-kb it fails when resident memory after the last 100,000 ticks is more
than that above the memory after the first 100,000. Every window also writes a few
values (`set`), and the soak fails unless they were acknowledged and a fresh start of
the game reads each value acknowledged and not changed by the game since."""

import argparse
import os
import random
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

WINDOW = 100_000


def step(game, rng, screen, visits):
    """The input of one step on the screen shown; returns the commands to send."""
    if screen == "op" or screen.startswith("end") or screen == "ending2":
        cmds = ["down 20 320", "up 20 320"] * 2
        if screen.startswith("end") and screen[3:].isdigit() and rng.random() < 0.05:
            cmds.insert(0, "set endn 9")  # as if every ending had been seen: the epilogue
        cmds += ["tap " + rng.choice(["serect1Btn", "reBtn", "cubtn", "pabtn", "cobtn",
                                      "cmwind_btn", "rebBtn"])]
        return cmds
    if screen == "game":
        visits["game"] = visits.get("game", 0) + 1
        cmds = ["tap cm/cmwind_btn"]
        y = rng.randint(280, 720)
        cmds.append("drag 30 %d 610 %d 40" % (y, y + rng.randint(-80, 80)))
        n = visits["game"] % 12
        if n == 3:
            cmds += ["tap albumBtn"]
        elif n == 6:
            cmds += ["tap setupBtn"]
        elif n == 9:
            # A full bar: the level-up and the next story scene.
            # Her counters decide the ending at the last level: every ending in turn.
            cmds += ["set cu %d" % rng.randint(0, 6), "set pa %d" % rng.randint(0, 6),
                     "set expp 100000", "tap albumBtn", "tick 5", "tap backBtn"]
        elif n == 11:
            cmds += ["tap movead", "tick 2", "tap movep", "ad reward", "ad close",
                     "tap game/movew/cmwind_btn", "deactivate", "clock 600", "activate"]
        return cmds
    if screen == "album":
        return ["tap " + rng.choice(["rightBtn", "leftBtn", "level"]), "swipe left",
                "drag 500 500 100 500 10", "tap backBtn" if rng.random() < 0.3 else "tick 1"]
    if screen == "setup":
        return ["tap myuBtn", "tap backBtn"]
    # A story scene: its lines, then a choice.
    return ["down 20 320", "up 20 320", "tap def/tyu2/cmwind_btn",
            "tap " + rng.choice(["cubtn", "pabtn", "cobtn"])]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(harness.ROOT, "build", "pomrin2"))
    ap.add_argument("--ticks", type=int, default=5_000_000)
    ap.add_argument("--max-growth-kb", type=int, default=0)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    data = tempfile.mkdtemp(prefix="pomrin-soak-")
    game = harness.Game(args.binary, data, seed=args.seed)
    ticks, windows, screens = 0, [], set()
    ledger, acked = harness.Ledger(), 0
    visits = {}
    window_start = time.monotonic()
    next_mark = WINDOW
    try:
        game.exec("set ft true")
        while ticks < args.ticks:
            s = game.state()
            if s is None:
                print("the game ended: " + game.finish()[1][-800:])
                sys.exit(1)
            screen = s["screen"]
            screens.add(screen or "start-up")
            for cmd in step(game, rng, screen, visits):
                if game.exec(cmd) is None:
                    print("the game ended on %r: %s" % (cmd, game.finish()[1][-800:]))
                    sys.exit(1)
            n = 300 if screen == "game" else 30
            game.exec("tick %d" % n)
            ticks += n
            if rng.random() < 0.02:
                game.exec("events")
            if rng.random() < 0.02:
                # A value written: acknowledged only once it reached the file.
                # Album flags are only ever set by the game, so most stay to be checked.
                key = rng.choice(["count", "cp", "mcunt"] + ["m%d" % i for i in range(2, 26)])
                value = "true" if key.startswith("m") and key != "mcunt" else None
                cmd = "set %s %s" % (key, value or harness.random_value(rng, key))
                if game.exec(cmd) == "ok":
                    ledger.acknowledged(key, cmd.split()[2])
                    acked += 1
            if ledger.strict:
                after = game.state()
                ledger.observed(after["save"] if after else None)
            if ticks >= next_mark:
                now = time.monotonic()
                windows.append((ticks, harness.rss_kb(game.proc.pid), now - window_start))
                window_start = now
                next_mark += WINDOW
        game.exec("quit")
        game.finish()
        check = harness.Game(args.binary, data, seed=args.seed)
        stored = check.state()
        check.exec("quit")
        check.finish()
        checked = len(ledger.strict)
        lost = ledger.check(stored["save"] if stored else {})
    finally:
        if game.proc.poll() is None:
            game.kill()
        shutil.rmtree(data, ignore_errors=True)
    first, last = windows[0], windows[-1]
    print("soak: %d ticks, %d screens seen (%s)" % (ticks, len(screens), " ".join(sorted(screens))))
    print("soak: resident memory %d kB after the first 100,000 ticks -> %d kB after the last "
          "(%+d kB)" % (first[1], last[1], last[1] - first[1]))
    print("soak: %.2f s per 100,000 ticks at the start, %.2f s at the end" % (first[2], last[2]))
    print("soak: %d acknowledged writes, %d values checked at a fresh start, %d lost"
          % (acked, checked, len(lost)))
    failed = False
    for k, v, got in lost:
        print("soak: lost acknowledged write: %s = %s, found %s" % (k, v, got))
        failed = True
    # A soak that stored nothing checked nothing: a few writes every 100,000 ticks.
    if acked < ticks // WINDOW or checked < 5:
        print("soak: too few acknowledged (%d) or checked (%d) values" % (acked, checked))
        failed = True
    if args.max_growth_kb and last[1] - first[1] > args.max_growth_kb:
        print("soak: memory grew by more than %d kB" % args.max_growth_kb)
        failed = True
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()
