"""Shared pieces of the reliability harness: the game driven through the scenario
runner from outside, random play, the ledger of acknowledged writes and its check."""

import json
import os
import random
import select
import signal
import sqlite3
import subprocess
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BASE_CLOCK_MS = 1_700_000_000_000

WHOLE = ["lev", "expp", "exppp", "mod", "gen", "cu", "pa", "co", "endn", "num", "count", "cp",
         "mcunt"]
FLAGS = ["ft", "endf", "soundd"] + ["m%d" % i for i in range(2, 26)]
TIMES = ["oldtime", "ct"]

# Buttons by instance name (found among the visible nodes), and the places a player
# touches: the field's items, the lines of a story scene.
BUTTONS = ["albumBtn", "setupBtn", "backBtn", "cmwind_btn", "movead", "movep", "cubtn", "pabtn",
           "cobtn", "reBtn", "rebBtn", "myuBtn", "leftBtn", "rightBtn", "serect1Btn", "shareBtn",
           "link_btn1", "cm/cmwind_btn", "game/movew/cmwind_btn", "def/tyu2/cmwind_btn"]


class Hang(Exception):
    pass


class Game:
    """One headless game process; exec() sends a command and reads its one-line answer."""

    def __init__(self, binary, data_dir, seed=1, clock_ms=BASE_CLOCK_MS, user=None, env=None,
                 preexec=None):
        cmd = [binary, "--headless", "--data-dir", data_dir, "--seed", str(seed), "--clock",
               str(clock_ms)]
        if user is not None:
            cmd = ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups"] + cmd
        e = dict(os.environ)
        e.update(env or {})
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, env=e, bufsize=0,
                                     preexec_fn=preexec)
        self.buf = b""
        self.answers = 0

    def send(self, line):
        self.proc.stdin.write((line + "\n").encode())

    def read_line(self, timeout=60.0):
        """The next answer line, or None at the end of output (the process ended)."""
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buf:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Hang("no answer within %.0f s" % timeout)
            r, _, _ = select.select([self.proc.stdout], [], [], left)
            if not r:
                continue
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                return None
            self.buf += chunk
        line, self.buf = self.buf.split(b"\n", 1)
        self.answers += 1
        return line.decode("utf-8", "replace")

    def exec(self, line, timeout=60.0):
        try:
            self.send(line)
        except (BrokenPipeError, OSError):
            return None
        return self.read_line(timeout)

    def state(self):
        a = self.exec("state")
        return json.loads(a) if a and a.startswith("{") else None

    def kill(self):
        try:
            self.proc.send_signal(signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()

    def finish(self, timeout=60.0):
        """Closes the input and waits; returns (exit code, stderr)."""
        try:
            _, err = self.proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise Hang("did not end within %.0f s" % timeout)
        return self.proc.returncode, err.decode("utf-8", "replace")


def random_value(rng, key):
    if key in FLAGS:
        return rng.choice(["true", "false"])
    if key in TIMES:
        return str(rng.choice([1800, BASE_CLOCK_MS // 1000 - rng.randint(0, 10 ** 6)]))
    if key in ("mod", "gen"):
        return str(rng.randint(1, 25))
    if key == "lev":
        return str(rng.randint(0, 6))
    return str(rng.randint(0, 500))


def random_command(rng, writes=True):
    """One command of random play: ticks, swipes over the field, taps, the app going to
    the background and back, time away, and (with `writes`) a value written and flushed."""
    r = rng.random()
    if writes and r < 0.25:
        key = rng.choice(WHOLE + FLAGS + TIMES)
        return "set %s %s" % (key, random_value(rng, key))
    if r < 0.45:
        return "tick %d" % rng.randint(1, 40)
    if r < 0.6:
        y = rng.randint(260, 740)
        return "drag %d %d %d %d %d" % (rng.randint(20, 300), y, rng.randint(340, 620),
                                         y + rng.randint(-60, 60), rng.randint(4, 40))
    if r < 0.8:
        return "tap " + rng.choice(BUTTONS)
    if r < 0.88:
        x, y = rng.randint(0, 640), rng.randint(0, 960)
        return rng.choice(["down", "up", "move"]) + " %d %d" % (x, y)
    if r < 0.93:
        return rng.choice(["deactivate", "activate"])
    if r < 0.96:
        return "clock %d" % rng.randint(-100, 4000)
    return rng.choice(["ad close", "ad reward", "events", "swipe left", "swipe right"])


def as_number(v):
    """A value of `state` or the file in one form: flags as 0/1, numbers as floats."""
    if isinstance(v, bool):
        return 1.0 if v else 0.0
    if v is None:
        return None
    return float(v)


class Ledger:
    """What the game acknowledged: `set KEY VALUE` answered ok (the runner answers ok
    only once the value reached the file). The game may change a key afterwards; a key
    whose value `state` shows changed is no longer held to the acknowledged value until
    it is set again. A kill lands either between two commands (after the answer and the
    `state` that follows it, so every change the game made is known) or while a `set`
    is in flight, when that one key may hold its old or its new value. Every other key
    acknowledged before the command started is held to its value."""

    def __init__(self):
        self.strict = {}  # key -> value acknowledged
        self.in_flight = None

    def acknowledged(self, key, value):
        self.strict[key] = as_number(value if value not in ("true", "false") else value == "true")

    def observed(self, after):
        """Drops the acknowledged keys whose value the game has changed since."""
        if after is None:
            return
        for k in list(self.strict):
            if as_number(after.get(k)) != self.strict[k]:
                del self.strict[k]

    def _in_flight_set(self):
        """(key, value) of the `set` in flight, or None."""
        if self.in_flight and self.in_flight.startswith("set "):
            w = self.in_flight.split()
            return w[1], as_number(w[2] == "true" if w[2] in ("true", "false") else w[2])
        return None

    def checkable(self):
        """The keys that check() holds to their acknowledged value after this kill."""
        flight = self._in_flight_set()
        return sorted(k for k in self.strict if not flight or k != flight[0])

    def check(self, stored):
        """The acknowledged keys whose stored value is not the acknowledged one."""
        flight = self._in_flight_set()
        lost = []
        for k, v in self.strict.items():
            got = as_number(stored.get(k))
            if got == v or (flight and k == flight[0] and got == flight[1]):
                continue
            lost.append((k, v, got))
        return lost


def integrity(path):
    """PRAGMA integrity_check of a record file ("ok" when sound)."""
    db = sqlite3.connect(path, timeout=5)
    try:
        return db.execute("PRAGMA integrity_check").fetchone()[0]
    finally:
        db.close()


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0
