#!/usr/bin/env python3
"""Kills: plays the game through the scenario runner with frequent flushes, keeps a
ledger of what was acknowledged, SIGKILLs the game at random moments and checks on
every reopen that the record passes PRAGMA integrity_check, that every acknowledged
value is there, and that the game starts.

    python3 scripts/reliability/kills.py --kills 1000            # the long round
    python3 scripts/reliability/kills.py --kills 50              # the test command's round
    python3 scripts/reliability/kills.py --negative-control 10   # the checker must catch
                                                                 # a lost write, every time

Several chains run at once (--jobs), each on its own data folder; the kills are
shared out among them."""

import argparse
import json
import os
import random
import shutil
import sqlite3
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


def stored_values(game):
    """The record as the game reads it at start (before any tick)."""
    s = game.state()
    if s is None:
        raise RuntimeError("no state at reopen")
    return s["save"]


def reopen_and_check(binary, data, ledger, clock_ms, tamper=None):
    """Checks the record after a kill; returns a list of problems."""
    problems = []
    path = os.path.join(data, "save.sqlite3")
    if os.path.exists(path):
        verdict = harness.integrity(path)
        if verdict != "ok":
            problems.append("integrity_check: " + verdict)
        if tamper:
            tamper(path)
    for f in os.listdir(data):
        if ".damaged-" in f:
            problems.append("a record was moved aside: " + f)
    game = harness.Game(binary, data, seed=1, clock_ms=clock_ms)
    try:
        before = stored_values(game)
        for k, v, got in ledger.check(before):
            problems.append("lost acknowledged write: %s = %s, found %s" % (k, v, got))
        ledger.in_flight = None
        # The game starts and plays: the screen after start-up is a screen.
        a = game.exec("tick 45")
        after = game.state()
        if a != "ok" or not after or not after["screen"]:
            problems.append("the game did not start: %r %r" % (a, after))
        else:
            ledger.observed(after["save"])
        if game.exec("quit") != "ok":
            problems.append("quit did not answer ok")
        code, err = game.finish()
        if code != 0:
            problems.append("reopen ended with %d: %s" % (code, err[-500:]))
    except harness.Hang as e:
        game.kill()
        problems.append("reopen hung: %s" % e)
    return problems


def life(binary, data, ledger, rng, clock_ms, seed):
    """One run of the game until it is killed at a random moment. Returns the number of
    acknowledged writes."""
    game = harness.Game(binary, data, seed=seed, clock_ms=clock_ms)
    delay = rng.uniform(0.05, 0.6)
    killer = threading.Timer(delay, game.kill)
    killer.start()
    acked = 0
    state = None
    try:
        while True:
            cmd = harness.random_command(rng)
            if state is None:
                s = game.state()
                if s is None:
                    break
                state = s["save"]
            ledger.in_flight = cmd
            a = game.exec(cmd, timeout=30)
            if a is None:
                break
            if cmd.startswith("set ") and a == "ok":
                w = cmd.split()
                ledger.acknowledged(w[1], w[2])
                acked += 1
            # Until its effects are seen, the command stays the one in flight.
            s = game.state()
            if s is None:
                break
            ledger.observed(s["save"])
            state = s["save"]
            ledger.in_flight = None
    finally:
        killer.join()
        game.kill()
    return acked


def lose_a_write(ledger, rng):
    """The negative control's damage: one acknowledged value is put back to another,
    as a write that never reached the file would leave it."""

    def tamper(path):
        keys = ledger.checkable()
        if not keys:
            return
        key = rng.choice(keys)
        v = ledger.strict[key]
        other = (1 - v) if key in harness.FLAGS else v + 1
        db = sqlite3.connect(path)
        db.execute("UPDATE record SET value = ? WHERE key = ?", (other, key))
        if db.total_changes == 0:
            db.execute("INSERT INTO record VALUES(?, ?)", (key, other))
        db.commit()
        db.close()
        tamper.key = key

    tamper.key = None
    return tamper


def chain(binary, kills, seed, negative):
    rng = random.Random(seed)
    data = tempfile.mkdtemp(prefix="pomrin-kills-")
    ledger = harness.Ledger()
    result = {"kills": 0, "acked": 0, "lost": 0, "problems": [], "caught": 0, "controls": 0,
              "checked": 0}
    clock = harness.BASE_CLOCK_MS
    try:
        for i in range(kills):
            clock += rng.randint(1_000, 600_000)
            result["acked"] += life(binary, data, ledger, rng, clock, seed * 100_000 + i)
            result["kills"] += 1
            result["checked"] += len(ledger.checkable())
            tamper = lose_a_write(ledger, rng) if negative else None
            problems = reopen_and_check(binary, data, ledger, clock + 5_000, tamper)
            if negative:
                if tamper.key is None:
                    continue
                result["controls"] += 1
                if any(tamper.key + " =" in p for p in problems):
                    result["caught"] += 1
                else:
                    result["problems"].append("the checker missed a lost write of " + tamper.key)
                # The tampered key is no longer what was acknowledged: start it afresh.
                ledger.strict.pop(tamper.key, None)
                continue
            result["lost"] += sum(1 for p in problems if p.startswith("lost"))
            result["problems"] += ["kill %d: %s" % (i, p) for p in problems]
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return result


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(harness.ROOT, "build", "pomrin2"))
    ap.add_argument("--kills", type=int, default=50)
    ap.add_argument("--negative-control", type=int, default=0, metavar="N",
                    help="instead: N kills, each followed by one lost write the check must catch")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    negative = args.negative_control > 0
    total = args.negative_control if negative else args.kills
    jobs = max(1, min(args.jobs, total))
    shares = [total // jobs + (1 if i < total % jobs else 0) for i in range(jobs)]
    start = time.monotonic()
    with ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(lambda i: chain(args.binary, shares[i], args.seed * 1000 + i,
                                                negative), range(jobs)))
    summary = {k: sum(r[k] for r in results) for k in ("kills", "acked", "lost", "caught",
                                                       "controls", "checked")}
    problems = [p for r in results for p in r["problems"]]
    summary["seconds"] = round(time.monotonic() - start, 1)
    if negative:
        print("kills negative control: %(controls)d lost writes made, %(caught)d caught "
              "(%(kills)d kills, %(seconds)s s)" % summary)
        ok = summary["controls"] > 0 and summary["caught"] == summary["controls"]
    else:
        print("kills: %(kills)d kills, %(acked)d acknowledged writes, %(checked)d acknowledged "
              "values checked on reopen, %(lost)d lost, %(seconds)s s" % summary)
        ok = not problems
    for p in problems[:40]:
        print("  " + p)
    print(json.dumps(summary))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
