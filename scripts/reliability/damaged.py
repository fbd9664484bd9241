#!/usr/bin/env python3
"""Damaged records: one table of cases (values out of range and of the wrong kind in
every key kind, missing and extra tables, random bytes, truncated and empty files, bad
WAL or shm files beside a good one, read-only file and folder, a folder that is a file,
a file locked by another program, a second copy of the game, a kill's WAL in a
read-only folder with and without its -shm, journal and lock files removed while the
game runs, a full disk at start and later, a FIFO or device in place of the record),
each played under the
sanitizer build for 60 s of game time with input on the virtual clock. No case may
crash, hang, answer other than one line per command, or lose a value it acknowledged;
a case that can store must acknowledge at least a few writes, and a case that cannot
(read-only, locked, not a regular file) must acknowledge none.

    python3 scripts/reliability/damaged.py [--binary build-asan/pomrin2] [--jobs N]"""

import argparse
import os
import random
import resource
import signal
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

NOBODY = 65534
MIN_ACKED = 10  # writes a case that can store must acknowledge
GOOD = {"ft": 1, "lev": 2, "expp": 10, "mod": 3, "gen": 2, "cu": 1, "cp": 4, "num": 8,
        "oldtime": 1_699_999_000.0, "ct": 1800.0, "m3": 1}


def record(path, rows, schema="CREATE TABLE record(key TEXT PRIMARY KEY, value)", wal=True):
    db = sqlite3.connect(path)
    if wal:
        db.execute("PRAGMA journal_mode=WAL")
    db.execute(schema)
    for k, v in rows:
        db.execute("INSERT OR REPLACE INTO record VALUES(?, ?)", (k, v))
    db.commit()
    db.close()


def good(d):
    record(os.path.join(d, "save.sqlite3"), GOOD.items())


def every_key(value):
    def make(d):
        rows = [(k, value) for k in harness.WHOLE + harness.FLAGS + harness.TIMES]
        record(os.path.join(d, "save.sqlite3"), rows)
    return make


def some_keys(rows):
    def make(d):
        record(os.path.join(d, "save.sqlite3"), list(GOOD.items()) + rows)
    return make


def sql_rows(statements):
    def make(d):
        path = os.path.join(d, "save.sqlite3")
        good(d)
        db = sqlite3.connect(path)
        db.executescript(statements)
        db.close()
    return make


def file_bytes(data):
    def make(d):
        with open(os.path.join(d, "save.sqlite3"), "wb") as f:
            f.write(data)
    return make


def truncated(fraction):
    def make(d):
        path = os.path.join(d, "save.sqlite3")
        record(path, list(GOOD.items()) + [("filler%d" % i, i) for i in range(3000)], wal=False)
        size = os.path.getsize(path)
        with open(path, "r+b") as f:
            f.truncate(int(size * fraction))
    return make


def beside(suffix, data):
    def make(d):
        good(d)
        with open(os.path.join(d, "save.sqlite3" + suffix), "wb") as f:
            f.write(data)
    return make


def pages_overwritten(d):
    path = os.path.join(d, "save.sqlite3")
    record(path, list(GOOD.items()) + [("filler%d" % i, i) for i in range(3000)], wal=False)
    with open(path, "r+b") as f:
        f.seek(4096 * 3)
        f.write(os.urandom(4096 * 2))


def wal_with_uncheckpointed(d):
    # The game killed after a flush: the values are in the WAL only.
    path = os.path.join(d, "save.sqlite3")
    good(d)
    db = sqlite3.connect(path)
    db.execute("PRAGMA wal_autocheckpoint=0")
    db.execute("UPDATE record SET value = 5 WHERE key = 'lev'")
    db.commit()
    shutil.copy(path, path + ".keep")
    shutil.copy(path + "-wal", path + "-wal.keep")
    db.close()
    os.replace(path + ".keep", path)
    os.replace(path + "-wal.keep", path + "-wal")


def folder_is_a_file(d):
    os.rmdir(d)
    with open(d, "w") as f:
        f.write("a file where the data folder should be\n")


def record_is_a_folder(d):
    os.makedirs(os.path.join(d, "save.sqlite3"))


def dangling_link(d):
    os.symlink(os.path.join(d, "nowhere", "save.sqlite3"), os.path.join(d, "save.sqlite3"))


def read_only(folder, base=good):
    def make(d):
        base(d)
        # As root no file is read-only: the game then runs as another user, for whom
        # the folder (or only the file) cannot be written.
        if os.geteuid() == 0:
            os.chmod(d, 0o755 if folder else 0o777)
            for f in os.listdir(d):
                os.chmod(os.path.join(d, f), 0o644)
        else:
            for f in os.listdir(d):
                os.chmod(os.path.join(d, f), 0o444)
            if folder:
                os.chmod(d, 0o555)
    return make


def values_in_wal(d):
    """A kill's folder: the progress in the WAL (and its -shm), the file holding lev 2."""
    src = tempfile.mkdtemp(prefix="pomrin-damaged-src-")
    try:
        path = os.path.join(src, "save.sqlite3")
        good(src)
        db = sqlite3.connect(path)
        db.execute("PRAGMA wal_autocheckpoint=0")
        db.execute("UPDATE record SET value = 5 WHERE key = 'lev'")
        db.execute("INSERT OR REPLACE INTO record VALUES('m8', 1)")
        db.commit()
        for f in os.listdir(src):
            if f.startswith("save.sqlite3"):
                shutil.copy(os.path.join(src, f), os.path.join(d, f))
        db.close()
    finally:
        shutil.rmtree(src, ignore_errors=True)


def without(*names):
    def make(d):
        for n in names:
            path = os.path.join(d, n)
            if os.path.exists(path):
                os.remove(path)
    return make


def then(*steps):
    def make(d):
        for f in steps:
            f(d)
    return make


def fifo(name):
    def make(d):
        if name != "save.sqlite3":
            good(d)
        os.mkfifo(os.path.join(d, name))
    return make


def removed_while_running(*names):
    """Removes files of the record at a command in the middle of the session."""
    def act(d, game):
        for n in names:
            path = os.path.join(d, n)
            if os.path.exists(path):
                os.remove(path)
    return act


def second_after_lock_removed(d, game):
    os.remove(os.path.join(d, "pomrin2.lock"))
    code, err = harness.Game(game.binary, d).finish(timeout=60)
    if code == 0 or "another copy of the game" not in err:
        return "a second copy started after the lock file was removed: %d %s" % (code, err[-300:])
    return None


def disk_full_at_start():
    """The game starts with no room for any file to grow (RLIMIT_FSIZE 0, as a full disk
    answers a write); room comes back in the middle of the session."""
    def pre():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (0, resource.RLIM_INFINITY))
    return pre


def room_again(d, game):
    inf = resource.RLIM_INFINITY
    resource.prlimit(game.proc.pid, resource.RLIMIT_FSIZE, (inf, inf))


def disk_fills(d, game):
    resource.prlimit(game.proc.pid, resource.RLIMIT_FSIZE, (0, resource.RLIM_INFINITY))


def ignore_full():
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)


# name, set-up, options: user (run as another user), hold (another program's lock while
# the game runs: "write" or "exclusive"), second (a second copy must be refused),
# keeps (values the game must show at start, from the record), during (steps taken at
# commands of the session: [(share of the session, step)], a step may answer a
# problem), preexec (run in the game's process before it starts), stores (False: the
# game can store nothing, so no write may be acknowledged; "later": only after a step).
CASES = [
    ("no folder yet", lambda d: shutil.rmtree(d), {}),
    ("empty folder", lambda d: None, {}),
    ("good record", good, {"keeps": {"lev": 2, "m3": True}}),
    ("empty file", file_bytes(b""), {}),
    ("random bytes", file_bytes(bytes(random.Random(1).randrange(256) for _ in range(9000))), {}),
    ("text file", file_bytes(b"this is not a save record\n" * 50), {}),
    ("sqlite header then junk", file_bytes(b"SQLite format 3\x00" + b"\xff" * 5000), {}),
    ("truncated to half", truncated(0.5), {}),
    ("truncated to one page", truncated(4096 / 200000), {}),
    ("pages overwritten", pages_overwritten, {}),
    ("missing record table",
     lambda d: record(os.path.join(d, "save.sqlite3"), [], schema="CREATE TABLE other(a, b)"), {}),
    ("record table of other columns",
     lambda d: sqlite3.connect(os.path.join(d, "save.sqlite3")).executescript(
         "CREATE TABLE record(a, b, c); INSERT INTO record VALUES(1, 2, 3);"), {}),
    ("extra tables", sql_rows("CREATE TABLE extra(x); INSERT INTO extra VALUES(1);"
                              "CREATE INDEX extra_x ON extra(x);"), {"keeps": {"lev": 2}}),
    ("unknown keys", some_keys([("stray", 1), ("m99", 1), ("", 3)]), {"keeps": {"lev": 2}}),
    ("null key row", sql_rows("INSERT INTO record VALUES(NULL, 1);"), {"keeps": {"lev": 2}}),
    ("blob key row", sql_rows("INSERT INTO record VALUES(x'6c6576', 9);"), {"keeps": {"lev": 2}}),
    ("10000 junk rows", some_keys([("junk%d" % i, i) for i in range(10000)]), {}),
    ("every key 2^31-1", every_key(2 ** 31 - 1), {}),
    ("every key -2^31", every_key(-2 ** 31), {}),
    ("every key 2^31", every_key(2 ** 31), {}),
    ("every key 9e15", every_key(9 * 10 ** 15), {}),
    ("every key 2^63-1", every_key(2 ** 63 - 1), {}),
    ("every key -2^63", every_key(-2 ** 63), {}),
    ("every key -5", every_key(-5), {}),
    ("every key 1e300", every_key(1e300), {}),
    ("every key -1e300", every_key(-1e300), {}),
    ("every key +inf", every_key(float("inf")), {}),
    ("every key -inf", every_key(float("-inf")), {}),
    ("every key 0.5", every_key(0.5), {}),
    ("every key text", every_key("abc"), {}),
    ("every key numeric text", every_key("12"), {}),
    ("every key blob", every_key(b"\x00\xff"), {}),
    ("every key NULL", every_key(None), {}),
    ("ct 9e15", some_keys([("ct", 9e15)]), {}),
    ("num -5, oldtime far back", some_keys([("num", -5), ("oldtime", 1.0)]), {}),
    ("oldtime -1e300", some_keys([("oldtime", -1e300)]), {}),
    ("cu 2^31-1 before a choice", some_keys([("cu", 2 ** 31 - 1), ("expp", 10 ** 6)]), {}),
    ("expp 2^31-1", some_keys([("expp", 2 ** 31 - 1)]), {}),
    ("count 2^31-1", some_keys([("count", 2 ** 31 - 1)]), {}),
    ("mcunt and endn 2^31-1", some_keys([("mcunt", 2 ** 31 - 1), ("endn", 2 ** 31 - 1)]), {}),
    ("mod and gen out of range", some_keys([("mod", 99), ("gen", -7)]), {}),
    ("bad WAL beside a good file", beside("-wal", os.urandom(8192)), {"keeps": {"lev": 2}}),
    ("bad shm beside a good file", beside("-shm", os.urandom(32768)), {"keeps": {"lev": 2}}),
    ("empty WAL and shm", lambda d: (beside("-wal", b"")(d),
                                     open(os.path.join(d, "save.sqlite3-shm"), "wb").close()),
     {"keeps": {"lev": 2}}),
    ("values only in the WAL", wal_with_uncheckpointed, {"keeps": {"lev": 5}}),
    ("read-only file", read_only(False), {"user": True, "keeps": {"lev": 2}}),
    ("read-only folder", read_only(True), {"user": True, "keeps": {"lev": 2}}),
    ("folder that is a file", folder_is_a_file, {}),
    ("record that is a folder", record_is_a_folder, {}),
    ("record a dangling link", dangling_link, {}),
    ("file write-locked by another program", good, {"hold": "write", "keeps": {"lev": 2}}),
    ("file locked exclusively by another program", good, {"hold": "exclusive"}),
    ("a second copy of the game", good, {"second": True}),
    # A kill's folder whose progress is in the WAL, in every state of its journal files.
    ("values in the WAL, -shm missing", then(values_in_wal, without("save.sqlite3-shm")),
     {"keeps": {"lev": 5, "m8": True}}),
    ("read-only folder, values in the WAL", read_only(True, values_in_wal),
     {"user": True, "keeps": {"lev": 5, "m8": True}}),
    ("read-only folder, values in the WAL, -shm missing",
     read_only(True, then(values_in_wal, without("save.sqlite3-shm"))),
     {"user": True, "keeps": {"lev": 5, "m8": True}}),
    ("read-only file, values in the WAL", read_only(False, values_in_wal),
     {"user": True, "keeps": {"lev": 5, "m8": True}}),
    # Files removed while the game runs.
    ("-wal and -shm removed while running", good,
     {"during": [(0.3, removed_while_running("save.sqlite3-wal", "save.sqlite3-shm"))]}),
    ("-wal removed while running", good,
     {"during": [(0.5, removed_while_running("save.sqlite3-wal"))]}),
    ("the record and its journal removed while running", good,
     {"during": [(0.4, removed_while_running("save.sqlite3", "save.sqlite3-wal",
                                             "save.sqlite3-shm"))]}),
    ("lock file removed, then a second copy", good,
     {"during": [(0.3, second_after_lock_removed)]}),
    # A full disk: at start (no file may grow), and later in the session.
    ("disk full at start, room later", lambda d: None,
     {"preexec": disk_full_at_start(), "during": [(0.5, room_again)], "stores": "later"}),
    ("disk full at start with a record, room later", good,
     {"preexec": disk_full_at_start(), "during": [(0.5, room_again)], "stores": "later",
      "keeps": {"lev": 2}}),
    ("disk fills while running, room later", good,
     {"preexec": ignore_full, "during": [(0.3, disk_fills), (0.6, room_again)]}),
    # Not a regular file where the record or a journal file should be.
    ("record a FIFO", fifo("save.sqlite3"), {"stores": False}),
    ("WAL a FIFO", fifo("save.sqlite3-wal"), {"stores": False}),
    ("record a link to /dev/zero",
     lambda d: os.symlink("/dev/zero", os.path.join(d, "save.sqlite3")), {"stores": False}),
]

# Cases in which no write can reach the file while the session runs: an ok would be a lie.
NO_STORE = {"read-only file", "read-only folder", "folder that is a file",
            "record that is a folder", "record a dangling link",
            "file write-locked by another program", "file locked exclusively by another program",
            "read-only folder, values in the WAL", "read-only folder, values in the WAL, -shm missing",
            "read-only file, values in the WAL"}


def session(rng):
    """60 s of game time (1800 ticks at 30 a second) with input between the ticks."""
    cmds, ticks = [], 0
    while ticks < 1800:
        c = harness.random_command(rng)
        if c.startswith("tick"):
            ticks += int(c.split()[1])
        cmds.append(c)
    return cmds


def hold_lock(path, how):
    """Another program holding the record's lock: a write transaction, or an exclusive
    lock in its own journal mode that keeps even readers out."""
    code = ("import sqlite3,sys,time\n"
            "db=sqlite3.connect(sys.argv[1],isolation_level=None)\n"
            + ("db.execute('PRAGMA journal_mode=DELETE')\ndb.execute('BEGIN EXCLUSIVE')\n"
               if how == "exclusive" else "db.execute('BEGIN IMMEDIATE')\n")
            + "print('held',flush=True)\nsys.stdin.read()\n")
    p = subprocess.Popen([sys.executable, "-c", code, path], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE)
    p.stdout.readline()
    return p


def run_case(binary, index, case):
    name, make, opts = case
    base = tempfile.mkdtemp(prefix="pomrin-damaged-")
    d = os.path.join(base, "data")
    os.makedirs(d)
    problems = []
    acked = {}
    total_acked = 0
    holder = first = None
    try:
        make(d)
        user = NOBODY if opts.get("user") and os.geteuid() == 0 else None
        if user is not None:
            os.chmod(base, 0o755)
        if opts.get("hold"):
            holder = hold_lock(os.path.join(d, "save.sqlite3"), opts["hold"])
        if opts.get("second"):
            first = harness.Game(binary, d)
            if first.exec("tick 1") != "ok":
                problems.append("the first copy did not start")
            second = harness.Game(binary, d)
            code, err = second.finish(timeout=60)
            if code == 0 or "another copy of the game" not in err:
                problems.append("a second copy was not refused: %d %s" % (code, err[-300:]))
            game = first
        else:
            game = harness.Game(binary, d, user=user, preexec=opts.get("preexec"))
        game.binary = binary
        rng = random.Random(index)
        start = game.state()
        if start is None:
            problems.append("no state at start")
        else:
            for k, v in opts.get("keeps", {}).items():
                if start["save"].get(k) != v:
                    problems.append("start shows %s = %r, the record holds %r"
                                    % (k, start["save"].get(k), v))
        cmds = session(rng)
        steps = {int(share * len(cmds)): step for share, step in opts.get("during", [])}
        stores = opts.get("stores", name not in NO_STORE)
        acked_before_step = 0
        for n, cmd in enumerate(cmds):
            if n in steps:
                trouble = steps[n](d, game)
                if trouble:
                    problems.append(trouble)
                if stores == "later":
                    acked_before_step = total_acked
            a = game.exec(cmd, timeout=120)
            if a is None:
                problems.append("no answer to %r: the game ended" % cmd)
                break
            if not (a == "ok" or a.startswith("error: ") or a[:1] in "{["):
                problems.append("answer to %r is not one line of ok, JSON or error: %r"
                                % (cmd, a[:200]))
            if cmd.startswith("set "):
                w = cmd.split()
                if a == "ok":
                    total_acked += 1
                    acked[w[1]] = harness.as_number(w[2] == "true" if w[2] in ("true", "false")
                                                    else w[2])
                else:
                    acked.pop(w[1], None)
                # No screen reads back an older value than the game wrote.
                s = game.state()
                if s and harness.as_number(s["save"].get(w[1])) != harness.as_number(
                        w[2] == "true" if w[2] in ("true", "false") else w[2]):
                    problems.append("%s reads back %r after %r" % (w[1], s["save"].get(w[1]), cmd))
            elif acked:
                # A value the game itself changed since is no longer the acknowledged one.
                s = game.state()
                if s:
                    for k in list(acked):
                        if harness.as_number(s["save"].get(k)) != acked[k]:
                            del acked[k]
        # The game must store what it can, and acknowledge nothing it cannot store.
        if stores is False and total_acked:
            problems.append("%d writes acknowledged where none can be stored" % total_acked)
        elif stores == "later" and acked_before_step:
            problems.append("%d writes acknowledged before there was room" % acked_before_step)
        elif stores and total_acked - acked_before_step < MIN_ACKED:
            problems.append("only %d writes acknowledged (at least %d expected)"
                            % (total_acked - acked_before_step, MIN_ACKED))
        if game.exec("quit") != "ok":
            problems.append("quit did not answer ok")
        code, err = game.finish(timeout=120)
        if code != 0:
            problems.append("ended with %d: %s" % (code, err[-800:]))
        for marker in ("AddressSanitizer", "runtime error", "LeakSanitizer"):
            if marker in err:
                problems.append("sanitizer: " + err[err.find(marker) - 200:][:800])
        if holder:
            holder.stdin.close()
            holder.wait()
            holder = None
        # Every acknowledged value is in the file: a fresh start reads it.
        if stores and not acked:
            problems.append("no acknowledged value was left to check")
        if acked:
            check = harness.Game(binary, d, user=user)
            s = check.state()
            check.exec("quit")
            check.finish()
            for k, v in acked.items():
                got = harness.as_number(s["save"].get(k)) if s else None
                if got != v:
                    problems.append("lost acknowledged write: %s = %s, found %s" % (k, v, got))
    except harness.Hang as e:
        problems.append("hang: %s" % e)
    except Exception as e:  # a broken case set-up is a failure of the table, not a pass
        problems.append("case error: %r" % e)
    finally:
        if holder:
            holder.stdin.close()
            holder.wait()
        for g in ("game", "first"):
            obj = locals().get(g)
            if obj is not None and obj.proc.poll() is None:
                obj.kill()
        subprocess.run(["chmod", "-R", "u+rwX", base], stderr=subprocess.DEVNULL)
        shutil.rmtree(base, ignore_errors=True)
        if os.path.isfile(d):
            os.remove(d)
    return name, problems, len(acked), total_acked


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(harness.ROOT, "build-asan", "pomrin2"))
    # A case waits on its game most of the time: more cases than cores run at once.
    ap.add_argument("--jobs", type=int, default=max(8, os.cpu_count() or 1))
    args = ap.parse_args()
    env_asan = "detect_leaks=1:abort_on_error=0"
    os.environ.setdefault("ASAN_OPTIONS", env_asan)
    os.environ.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    start = time.monotonic()
    with ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda ic: run_case(args.binary, *ic), enumerate(CASES)))
    failed = [(n, p) for n, p, _, _ in results if p]
    for n, p, kept, total in results:
        print("%-50s %s" % (n, "ok (%d writes acknowledged, %d values checked)" % (total, kept)
                            if not p else "FAILED"))
        for line in p:
            print("    " + line)
    print("damaged records: %d cases, %d failed, %d writes acknowledged, %d values checked, "
          "%.1f s" % (len(CASES), len(failed), sum(r[3] for r in results),
                      sum(r[2] for r in results), time.monotonic() - start))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
