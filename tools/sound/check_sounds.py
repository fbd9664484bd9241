#!/usr/bin/env python3
"""Checks the built sound files as the game ships them (decoded from bgm1.mp3, bgm2.mp3 and
<effect>.ogg): durations in range, integrated loudness within audio.LUFS_TOLERANCE of the one
target, true peaks and sample peaks below audio.PEAK_LIMIT, music loops whose end flows into
their beginning, effects that start and end without a click.

usage: check_sounds.py SOUND_DIR [--json OUT]      exit status 1 on any failure

The seam of a loop is judged on its last and first milliseconds:
  - prediction: a linear predictor fitted on the last 20 ms foretells the first samples after
    the wrap; its error there, against its error inside the fitted stretch, stays small when
    the end flows into the beginning and leaps at a cut through a waveform or a click (inside
    the tunes, at points picked evenly, the ratio runs 0.6 to 2);
  - step: the jump from the last sample to the first, against the largest sample-to-sample step
    within SEAM_WINDOW on either side;
  - level: the loudness of the last and the first SEAM_WINDOW differ by at most SEAM_LEVEL_DB
    (a new chord may start on the first beat), and neither is silent: a gap shows there.
Before judging the tracks the checker shows that it tells faulty loops from good ones: the
fever music cut short by under a millisecond and with a gap at its end must both fail."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import audio  # noqa: E402

SEAM_WINDOW = 0.010  # seconds either side of the seam
SEAM_STEP_RATIO = 1.5
SEAM_PREDICTION_RATIO = 2.5
SEAM_LEVEL_DB = 10.0
LPC_ORDER = 32
LPC_FIT = 0.020  # seconds before the seam the predictor is fitted on
LPC_AHEAD = 16   # samples after the seam it predicts
SILENT_DBFS = -60.0
EDGE_DBFS = -40.0  # an effect's first and last sample


def rms_db(x):
    return audio.db(math.sqrt(sum(v * v for v in x) / max(1, len(x))))


def predictor(x, order):
    """Linear-prediction coefficients of x (autocorrelation method, Levinson-Durbin)."""
    n = len(x)
    r = [sum(x[i] * x[i + k] for i in range(n - k)) for k in range(order + 1)]
    r[0] = r[0] * 1.0001 + 1e-12
    a, err = [1.0] + [0.0] * order, r[0]
    for i in range(1, order + 1):
        k = -(r[i] + sum(a[j] * r[i - j] for j in range(1, i))) / err
        a = [a[j] + k * a[i - j] if 0 < j < i else a[j] for j in range(order + 1)]
        a[i] = k
        err *= 1 - k * k
    return a


def prediction_ratio(before, after, order=LPC_ORDER, ahead=LPC_AHEAD):
    a = predictor(before, order)
    x = list(before) + list(after[:ahead])
    fit = len(before)

    def residual(t):
        return x[t] + sum(a[j] * x[t - j] for j in range(1, order + 1))

    inside = math.sqrt(sum(residual(t) ** 2 for t in range(fit - 200, fit)) / 200)
    across = math.sqrt(sum(residual(t) ** 2 for t in range(fit, fit + ahead)) / ahead)
    return across / max(inside, 1e-12)


def seam(pcm, ch=audio.CHANNELS, rate=audio.RATE):
    """-> (prediction ratio, step ratio, level difference dB, quieter side dBFS) of the wrap."""
    w = round(SEAM_WINDOW * rate)
    fit = round(LPC_FIT * rate)
    frames = len(pcm) // ch
    pred, ratio, level, quiet = 0.0, 0.0, 0.0, 0.0
    for c in range(ch):
        before = [pcm[(frames - fit + i) * ch + c] for i in range(fit)]
        tail = before[-w:]
        head = [pcm[i * ch + c] for i in range(w)]
        pred = max(pred, prediction_ratio(before, head))
        steps = [abs(b - a) for a, b in zip(tail, tail[1:])] + [abs(b - a) for a, b in zip(head, head[1:])]
        jump = abs(head[0] - tail[-1])
        ratio = max(ratio, jump / max(max(steps), 1e-9))
        t, h = rms_db(tail), rms_db(head)
        level = max(level, abs(t - h))
        quiet = min(quiet, t, h)
    return pred, ratio, level, quiet


def seam_faults(pred, ratio, level, quiet):
    faults = []
    if pred > SEAM_PREDICTION_RATIO:
        faults.append(f"the seam breaks the waveform: prediction error {pred:.2f}x (at most {SEAM_PREDICTION_RATIO})")
    if ratio > SEAM_STEP_RATIO:
        faults.append(f"the seam jumps {ratio:.2f}x the largest step around it (at most {SEAM_STEP_RATIO})")
    if quiet < SILENT_DBFS:
        faults.append(f"the seam is silent ({quiet:.0f} dBFS): a gap")
    elif level > SEAM_LEVEL_DB:
        faults.append(f"the level changes {level:.1f} dB across the seam (at most {SEAM_LEVEL_DB})")
    return faults


def check_file(path, kind, lo, hi):
    faults, fig = [], {"file": path.name}
    pcm = audio.decode(path)
    seconds = len(pcm) / audio.CHANNELS / audio.RATE
    fig["seconds"] = round(seconds, 3)
    if not lo <= seconds <= hi:
        faults.append(f"lasts {seconds:.2f} s, not {lo}..{hi} s")
    lufs, tp = audio.loudness(path, seconds)
    peak = audio.db(max(max(pcm), -min(pcm)))
    fig.update(lufs=lufs, true_peak_dbtp=tp, sample_peak_dbfs=round(peak, 2))
    if abs(lufs - audio.TARGET_LUFS) > audio.LUFS_TOLERANCE:
        faults.append(f"{lufs} LUFS, not within {audio.LUFS_TOLERANCE} LU of {audio.TARGET_LUFS}")
    if tp >= audio.PEAK_LIMIT or peak >= audio.PEAK_LIMIT:
        faults.append(f"peaks at {tp} dBTP / {peak:.2f} dBFS, not below {audio.PEAK_LIMIT}")
    if kind == "music":
        pred, ratio, level, quiet = seam(pcm)
        fig.update(seam_prediction_ratio=round(pred, 2), seam_step_ratio=round(ratio, 3),
                   seam_level_db=round(level, 2), seam_quiet_dbfs=round(quiet, 1))
        faults += seam_faults(pred, ratio, level, quiet)
    else:
        edges = [abs(pcm[0]), abs(pcm[1]), abs(pcm[-1]), abs(pcm[-2])]
        fig["edge_dbfs"] = round(audio.db(max(edges)), 1)
        if fig["edge_dbfs"] > EDGE_DBFS:
            faults.append(f"starts or ends at {fig['edge_dbfs']} dBFS, not silence (a click)")
    return faults, fig, pcm


def self_test(pcm):
    """The seam check must fail a loop cut short mid-waveform and a loop with a gap."""
    ch = audio.CHANNELS
    cut = pcm[:len(pcm) - 37 * ch]  # 0.8 ms short: the end no longer meets the beginning
    gap = pcm + type(pcm)("f", [0.0] * (round(0.03 * audio.RATE) * ch))
    problems = []
    for name, bad in (("cut short", cut), ("with a 30 ms gap", gap)):
        if not seam_faults(*seam(bad)):
            problems.append(f"the seam check passes the fever music {name}")
    return problems


def main():
    args = sys.argv[1:]
    out_json = None
    if "--json" in args:
        i = args.index("--json")
        out_json = args[i + 1]
        del args[i:i + 2]
    if len(args) != 1:
        sys.exit(__doc__.split("\n\n")[1])
    root = Path(args[0])
    failures, figures, decoded = [], [], {}
    items = [(root / f"{n}.mp3", "music", *audio.MUSIC_SECONDS[n]) for n in audio.MUSIC_SECONDS]
    items += [(root / f"{n}.ogg", "effect", *audio.EFFECT_SECONDS) for n in audio.EFFECTS]
    for path, kind, lo, hi in items:
        if not path.exists():
            failures.append(f"{path.name}: missing")
            continue
        faults, fig, pcm = check_file(path, kind, lo, hi)
        decoded[path.stem] = pcm
        figures.append(fig)
        failures += [f"{path.name}: {f}" for f in faults]
        extra = (f"  seam: prediction {fig['seam_prediction_ratio']:.2f}x, step {fig['seam_step_ratio']:.2f}x, "
                 f"level {fig['seam_level_db']:.1f} dB"
                 if kind == "music" else f"  edges {fig['edge_dbfs']} dBFS")
        print(f"{path.name:12} {fig['seconds']:8.2f} s  {fig['lufs']:6.1f} LUFS  "
              f"{fig['true_peak_dbtp']:5.1f} dBTP  {fig['sample_peak_dbfs']:6.2f} dBFS{extra}")
    if "bgm2" in decoded:
        failures += self_test(decoded["bgm2"])
    if out_json:
        audio.write_json(out_json, figures)
    if failures:
        print("sound check FAILED:\n  " + "\n  ".join(failures))
        sys.exit(1)
    print(f"sound check passed: {len(figures)} files at {audio.TARGET_LUFS} +- {audio.LUFS_TOLERANCE} LUFS, "
          f"peaks below {audio.PEAK_LIMIT} dB, seamless loops")


if __name__ == "__main__":
    main()
