#!/usr/bin/env python3
"""Measures the game against its floor programs in one run and prints one table:
figure, game, floor, ratio, aim.

  python3 bench/bench.py [BUILD_DIR] [--seconds N]

BUILD_DIR (default build/) holds pomrin2, bench/pomrin_bench and bench/pomrin_floor.
The window figures run both programs under their own Xvfb (1280 x 1200, so the
640 x 960 window is drawn 1:1) with SDL's dummy audio driver, one after the other:

- start-up to first frame: from starting the process to its first presented frame
  (both write "first-frame" on stderr with POMRIN_FRAME_REPORT set); median of 7,
  the two programs started in turn;
- peak memory: VmHWM of /proc/<pid>/status at the end of the idle run;
- CPU per frame: utime + stime of /proc/<pid>/stat over N seconds, over the frames the
  tick rate asks for in that time (30 a second). The game shows its growth screen with
  21 items (the launch's promotion window closed by a click); the floor draws the same
  background and 21 sprites. "Still screen": the game's settings screen, reached by a
  click on the growth screen's settings button, against the same floor.

The tick figures come from pomrin_bench (Google Benchmark; the empty stage is the floor
of a tick, the tick at 21 items the floor of the tick at 400), the allocations per tick
from its replaced operator new, and the autoplay from `pomrin2 --headless --autoplay`.
"""
import json
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
CLK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK  # utime, stime


def peak_kib(pid):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    return 0


class Xvfb:
    def __init__(self):
        for n in range(140, 240):
            if not os.path.exists(f"/tmp/.X{n}-lock"):
                self.display = f":{n}"
                break
        self.proc = subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", "1280x1200x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists(f"/tmp/.X11-unix/X{self.display[1:]}"):
                break
            time.sleep(0.1)
        time.sleep(0.3)

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def launch(cmd, env):
    """Starts a window program; returns (process, seconds to its first frame)."""
    t0 = time.monotonic()
    p = subprocess.Popen(cmd, env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL,
                         text=True)
    for line in p.stderr:
        if line.strip() == "first-frame":
            return p, time.monotonic() - t0
    raise RuntimeError(f"{cmd[0]} ended before its first frame")


def stop(p):
    p.terminate()
    try:
        p.wait(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()


def cpu_per_frame_ms(pid, seconds, rate=30):
    a = cpu_seconds(pid)
    time.sleep(seconds)
    return (cpu_seconds(pid) - a) * 1000 / (seconds * rate)


def click(env, pid, x, y):
    """A click at a stage point of the window of pid (the window is drawn 1:1)."""
    win = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                         env=env, capture_output=True, text=True, check=True).stdout.split()[0]
    subprocess.run(["xdotool", "mousemove", "--window", win, str(int(x)), str(int(y)),
                    "click", "1"], env=env, check=True)


def stage_bounds(tree, pictures, path):
    """Stage rectangle [x0, y0, x1, y1] of the pictures below a node path of `tree`."""
    node, tx, ty, sx, sy = tree, 0.0, 0.0, 1.0, 1.0
    for part in path.split("/"):
        node = next(c for c in node["children"] if c["name"] == part)
        tx, ty = tx + node["x"] * sx, ty + node["y"] * sy
        sx, sy = sx * node["scaleX"], sy * node["scaleY"]
    box = [1e9, 1e9, -1e9, -1e9]

    def walk(n, tx, ty, sx, sy):
        p = pictures.get(n.get("picture", ""))
        if p:
            xs = (tx - p["ax"] * sx, tx + (p["w"] - p["ax"]) * sx)
            ys = (ty - p["ay"] * sy, ty + (p["h"] - p["ay"]) * sy)
            box[:] = [min(box[0], *xs), min(box[1], *ys), max(box[2], *xs), max(box[3], *ys)]
        for c in n["children"]:
            walk(c, tx + c["x"] * sx, ty + c["y"] * sy, sx * c["scaleX"], sy * c["scaleY"])

    walk(node, tx, ty, sx, sy)
    return box


def centre(box):
    return (box[0] + box[2]) / 2, (box[1] + box[3]) / 2


def growth_record(game, folder):
    """A record whose launch goes straight to the growth screen with 20 items waiting;
    returns the stage centres of the promotion window's close button and of the
    settings button."""
    script = "\n".join(["set ft true", "set mod 1", "set gen 1", "set cp 1", "set num 20",
                        "set oldtime 1700000000", "tick 30", "tree", ""])
    out = subprocess.run([str(game), "--headless", "--data-dir", folder], input=script,
                         capture_output=True, text=True, check=True).stdout.splitlines()
    tree = json.loads(out[-1])
    pictures = json.loads((game.parent / "assets/art/pictures.json").read_text())["pictures"]
    return (centre(stage_bounds(tree, pictures, "cm/cmwind_btn")),
            centre(stage_bounds(tree, pictures, "game/setupBtn")))


def window_figures(build, seconds):
    game, floor = build / "pomrin2", build / "bench/pomrin_floor"
    art = build / "assets/art"
    x = Xvfb()
    env = dict(os.environ, DISPLAY=x.display, SDL_AUDIODRIVER="dummy", POMRIN_FRAME_REPORT="1")
    env.pop("WAYLAND_DISPLAY", None)
    figures = {}
    try:
        starts = {"game": [], "floor": []}
        for _ in range(7):
            with tempfile.TemporaryDirectory() as d:
                growth_record(game, d)
                p, s = launch([str(game), "--data-dir", d], env)
                starts["game"].append(s)
                stop(p)
            p, s = launch([str(floor), str(art)], env)
            starts["floor"].append(s)
            stop(p)
        figures["start"] = (statistics.median(starts["game"]) * 1000,
                            statistics.median(starts["floor"]) * 1000)

        p, _ = launch([str(floor), str(art)], env)
        time.sleep(2)
        floor_cpu = cpu_per_frame_ms(p.pid, seconds)
        floor_peak = peak_kib(p.pid)
        stop(p)

        with tempfile.TemporaryDirectory() as d:
            close, settings = growth_record(game, d)
            p, _ = launch([str(game), "--data-dir", d], env)
            time.sleep(2)
            click(env, p.pid, *close)
            time.sleep(1)
            game_cpu = cpu_per_frame_ms(p.pid, seconds)
            click(env, p.pid, *settings)
            time.sleep(2)
            still_cpu = cpu_per_frame_ms(p.pid, seconds)
            game_peak = peak_kib(p.pid)
            stop(p)
        figures["cpu"] = (game_cpu, floor_cpu)
        figures["still"] = (still_cpu, floor_cpu)
        figures["peak"] = (game_peak / 1024, floor_peak / 1024)
    finally:
        x.close()
    return figures


def tick_figures(build):
    out = subprocess.run([str(build / "bench/pomrin_bench"), "--benchmark_filter=Tick",
                          "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                          "--benchmark_format=json"],
                         capture_output=True, text=True, check=True).stdout
    rows = {b["run_name"]: b for b in json.loads(out)["benchmarks"] if b["aggregate_name"] == "median"}
    us = lambda name: rows[name]["cpu_time"] / 1000 if rows[name]["time_unit"] == "ns" else rows[name]["cpu_time"]
    return {
        "empty": us("BM_EmptyStageTick"),
        "t21": us("BM_GrowthScreenTick/21"),
        "t400": us("BM_GrowthScreenTick/400"),
        "a21": rows["BM_GrowthScreenTick/21"]["allocs_per_tick"],
        "a400": rows["BM_GrowthScreenTick/400"]["allocs_per_tick"],
    }


def autoplay(build):
    with tempfile.TemporaryDirectory() as d:
        p = subprocess.run([str(build / "pomrin2"), "--headless", "--autoplay", "--data-dir", d],
                           capture_output=True, text=True)
    result = json.loads(p.stdout.strip().splitlines()[-1])
    result["exit"] = p.returncode
    return result


def main():
    args = sys.argv[1:]
    seconds = 10.0
    if "--seconds" in args:
        i = args.index("--seconds")
        seconds = float(args[i + 1])
        del args[i:i + 2]
    build = pathlib.Path(args[0] if args else ROOT / "build").resolve()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"bench: {tool} is missing (bash scripts/deps.sh installs it)")

    w = window_figures(build, seconds)
    t = tick_figures(build)
    a = autoplay(build)

    rows = []

    def row(figure, game, floor, aim, met, unit_game, unit_floor=None):
        ratio = game / floor if floor else float("nan")
        rows.append((figure, unit_game.format(game), (unit_floor or unit_game).format(floor),
                     f"{ratio:.2f}", aim, "met" if met(ratio, game) else "NOT met"))

    row("start-up to first frame (ms)", *w["start"], "≤ 1.2×", lambda r, g: r <= 1.2, "{:.0f}")
    row("peak memory (MiB)", *w["peak"], "≤ 1.2×", lambda r, g: r <= 1.2, "{:.1f}")
    row("CPU per frame, idle growth screen (ms)", *w["cpu"], "≤ 1.3×", lambda r, g: r <= 1.3,
        "{:.2f}")
    row("CPU per frame, still screen (ms)", *w["still"], "≤ 0.2×", lambda r, g: r <= 0.2,
        "{:.2f}")
    row("tick, 21 items (µs) / empty stage", t["t21"], t["empty"], "—", lambda r, g: True,
        "{:.2f}", "{:.3f}")
    row("tick, 400 items (µs) / tick at 21", t["t400"], t["t21"], "≤ 25×",
        lambda r, g: r <= 25, "{:.1f}", "{:.2f}")
    rows.append(("allocations per steady tick (21 / 400 items)", f"{t['a21']:g} / {t['a400']:g}",
                 "0 (empty stage)", "—", "0", "met" if t["a21"] == 0 and t["a400"] == 0 else "NOT met"))
    budget = a["game_time_s"] / 5000
    rows.append(("autoplay, all nine endings and the epilogue: wall time (s)",
                 f"{a['wall_time_s']:.2f}", f"{budget:.2f} (game time / 5000)",
                 f"{a['wall_time_s'] / budget:.2f}", "< 5 s and ≤ 1×",
                 "met" if a["exit"] == 0 and a["wall_time_s"] < 5 and a["wall_time_s"] <= budget
                 else "NOT met"))

    head = ("figure", "game", "floor", "ratio", "aim", "")
    widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(6)]
    line = lambda r: "| " + " | ".join(str(c).ljust(widths[i]) for i, c in enumerate(r)) + " |"
    print(line(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    print(f"\nautoplay: {a['ticks']} ticks, {a['game_time_s']:.0f} s of game time, "
          f"{a['speed']:.0f}× real time, endings {' '.join(a['endings'])}, "
          f"ending2 {a['ending2']}, exit {a['exit']}")


if __name__ == "__main__":
    main()
