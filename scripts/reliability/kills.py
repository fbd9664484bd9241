#!/usr/bin/env python3
"""Kills: plays the game through the scenario runner with frequent flushes, keeps a
ledger of what was acknowledged, SIGKILLs the game at seeded moments and checks on
every reopen that the record passes PRAGMA integrity_check, that every acknowledged
value is there, and that the game starts.

    python3 scripts/reliability/kills.py --kills 1000            # the long round
    python3 scripts/reliability/kills.py --kills 50              # the test command's round
    python3 scripts/reliability/kills.py --negative-control 10   # the checker must catch
                                                                 # a lost write, every time
    python3 scripts/reliability/kills.py --kills 12 --preload build/drop_wal_writes.so
                                           # a game that stores nothing: must FAIL
    python3 scripts/reliability/kills.py --replay SEED:CHAIN:KILL  # one failure again

Several chains run at once (--jobs), each on its own data folder; the kills are
shared out among them. Each kill lands at a command index drawn from the chain's seed:
after that command's answer (a tick command stops at a drawn tick of its count), or,
for a drawn share of `set` commands, while the command is in flight. A failure prints
the --replay argument that runs its chain again, command for command, up to that kill.

The run fails when a value is lost, when fewer than --min-acked writes were
acknowledged or --min-checked values checked, or when fewer than --min-share of the
kills checked at least one value: a game that stores nothing fails."""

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


IN_FLIGHT_SHARE = 0.3  # of the kills that land on a `set`: killed before its answer


def stored_values(game):
    """The record as the game reads it at start (before any tick)."""
    s = game.state()
    if s is None:
        raise RuntimeError("no state at reopen")
    return s["save"]


def copy_as_left(data):
    """A copy of the folder exactly as the kill left it (record, WAL, shm), taken before
    any other connection opens it: an outside connection would replay the WAL into the
    file and remove it, and the game would never reopen what a crash leaves."""
    copy = tempfile.mkdtemp(prefix="pomrin-kills-copy-")
    for f in os.listdir(data):
        if f.startswith("save.sqlite3"):
            shutil.copy2(os.path.join(data, f), os.path.join(copy, f))
    return copy


def reopen_and_check(binary, data, ledger, clock_ms, tamper=None, env=None):
    """Checks the record after a kill; returns a list of problems."""
    problems = []
    copy = copy_as_left(data)
    try:
        path = os.path.join(copy, "save.sqlite3")
        if os.path.exists(path):
            verdict = harness.integrity(path)
            if verdict != "ok":
                problems.append("integrity_check: " + verdict)
    finally:
        shutil.rmtree(copy, ignore_errors=True)
    if tamper:
        tamper(os.path.join(data, "save.sqlite3"))
    for f in os.listdir(data):
        if ".damaged-" in f:
            problems.append("a record was moved aside: " + f)
    game = harness.Game(binary, data, seed=1, clock_ms=clock_ms, env=env)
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


def life(binary, data, ledger, rng, clock_ms, seed, env=None):
    """One run of the game until it is killed at a seeded command. Returns (acknowledged
    writes, where the kill landed, problems)."""
    game = harness.Game(binary, data, seed=seed, clock_ms=clock_ms, env=env)
    last = rng.randint(3, 60)  # the index of the command the kill lands at
    acked = 0
    problems = []
    where = None
    try:
        s = game.state()
        if s is None:
            return 0, "start", ["no state at start"]
        ledger.observed(s["save"])
        for i in range(last + 1):
            cmd = harness.random_command(rng)
            final = i == last
            if final and cmd.startswith("tick "):
                cmd = "tick %d" % rng.randint(1, int(cmd.split()[1]))
            if final and cmd.startswith("set ") and rng.random() < IN_FLIGHT_SHARE:
                ledger.in_flight = cmd
                game.send(cmd)
                where = "in flight at command %d (%s)" % (i, cmd)
                break
            a = game.exec(cmd, timeout=30)
            if a is None:
                problems.append("the game ended at command %d (%s)" % (i, cmd))
                break
            if cmd.startswith("set ") and a == "ok":
                w = cmd.split()
                ledger.acknowledged(w[1], w[2])
                acked += 1
            s = game.state()
            if s is None:
                problems.append("no state after command %d (%s)" % (i, cmd))
                break
            ledger.observed(s["save"])
            where = "after command %d (%s)" % (i, cmd)
    except harness.Hang as e:
        problems.append("hang: %s" % e)
    finally:
        game.kill()
    return acked, where, problems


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


def chain(binary, kills, seed, negative, env=None, stop_at=None):
    """One chain of kills on one data folder, all drawn from `seed`; with stop_at, only
    the kills up to that one are made and only its problems are kept."""
    rng = random.Random(seed)
    data = tempfile.mkdtemp(prefix="pomrin-kills-")
    ledger = harness.Ledger()
    result = {"kills": 0, "acked": 0, "lost": 0, "problems": [], "caught": 0, "controls": 0,
              "checked": 0, "checking": 0}
    clock = harness.BASE_CLOCK_MS
    try:
        for i in range(kills if stop_at is None else stop_at + 1):
            clock += rng.randint(1_000, 600_000)
            acked, where, trouble = life(binary, data, ledger, rng, clock, seed * 100_000 + i, env)
            result["acked"] += acked
            result["kills"] += 1
            checked = len(ledger.checkable())
            result["checked"] += checked
            result["checking"] += 1 if checked else 0
            tamper = lose_a_write(ledger, rng) if negative else None
            problems = trouble + reopen_and_check(binary, data, ledger, clock + 5_000, tamper, env)
            if stop_at is not None and i < stop_at:
                continue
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
            result["problems"] += ["kill %d, %s: %s [replay: --replay %d:%d:%d]"
                                   % (i, where, p, seed // 1000, seed % 1000, i)
                                   for p in problems]
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return result


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(harness.ROOT, "build", "pomrin2"))
    ap.add_argument("--kills", type=int, default=50)
    ap.add_argument("--negative-control", type=int, default=0, metavar="N",
                    help="instead: N kills, each followed by one lost write the check must catch")
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--preload", help="a library loaded into the game (LD_PRELOAD)")
    ap.add_argument("--replay", metavar="SEED:CHAIN:KILL",
                    help="runs one chain again up to one kill and reports that kill only")
    ap.add_argument("--min-acked", type=int, default=None,
                    help="fewest acknowledged writes (default: 3 a kill)")
    ap.add_argument("--min-checked", type=int, default=None,
                    help="fewest values checked on reopen (default: 5 a kill)")
    ap.add_argument("--min-share", type=float, default=0.8,
                    help="the share of kills that must check at least one value")
    args = ap.parse_args()
    env = {"LD_PRELOAD": os.path.abspath(args.preload)} if args.preload else None
    negative = args.negative_control > 0
    start = time.monotonic()
    if args.replay:
        seed, index, kill = (int(x) for x in args.replay.split(":"))
        results = [chain(args.binary, kill + 1, seed * 1000 + index, negative, env, stop_at=kill)]
    else:
        total = args.negative_control if negative else args.kills
        jobs = max(1, min(args.jobs, total))
        shares = [total // jobs + (1 if i < total % jobs else 0) for i in range(jobs)]
        with ThreadPoolExecutor(jobs) as pool:
            results = list(pool.map(lambda i: chain(args.binary, shares[i], args.seed * 1000 + i,
                                                    negative, env), range(jobs)))
    summary = {k: sum(r[k] for r in results) for k in ("kills", "acked", "lost", "caught",
                                                       "controls", "checked", "checking")}
    problems = [p for r in results for p in r["problems"]]
    summary["seconds"] = round(time.monotonic() - start, 1)
    if negative:
        print("kills negative control: %(controls)d lost writes made, %(caught)d caught "
              "(%(kills)d kills, %(seconds)s s)" % summary)
        ok = summary["controls"] > 0 and summary["caught"] == summary["controls"]
    elif args.replay:
        print("kills replay of %s: %d problems" % (args.replay, len(problems)))
        ok = not problems
    else:
        kills = summary["kills"]
        summary["share"] = round(summary["checking"] / kills, 3) if kills else 0.0
        print("kills: %(kills)d kills, %(acked)d acknowledged writes, %(checked)d acknowledged "
              "values checked on reopen (%(checking)d kills checked at least one), %(lost)d lost, "
              "%(seconds)s s" % summary)
        min_acked = 3 * kills if args.min_acked is None else args.min_acked
        min_checked = 5 * kills if args.min_checked is None else args.min_checked
        if summary["acked"] < min_acked:
            problems.append("only %d acknowledged writes (at least %d expected): the game "
                            "answers ok to too few writes" % (summary["acked"], min_acked))
        if summary["checked"] < min_checked:
            problems.append("only %d values checked (at least %d expected)"
                            % (summary["checked"], min_checked))
        if summary["share"] < args.min_share:
            problems.append("only %.0f %% of the kills checked a value (at least %.0f %%)"
                            % (100 * summary["share"], 100 * args.min_share))
        ok = not problems
    for p in problems[:40]:
        print("  " + p)
    print(json.dumps(summary))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
