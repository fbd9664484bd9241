#!/usr/bin/env python3
"""Checks the built sound files as the game ships them (decoded from bgm1.mp3, bgm2.mp3,
<effect>.ogg and the effects' variants): durations in range; the music's integrated loudness
within audio.LUFS_TOLERANCE of its target and each effect's within it of its level in the mix
(audio.EFFECT_LEVELS); true and sample peaks below audio.PEAK_LIMIT for the music and at or
below audio.EFFECT_PEAK_LIMIT for the effects; music with next to no power below
audio.BASS_BELOW_HZ, which phone speakers cannot play; music loops whose end flows into their
beginning; effects that start and end without a click.

usage: check_sounds.py SOUND_DIR [--json OUT]      exit status 1 on any failure

The seam of a loop is judged on its last and first milliseconds:
  - prediction: a linear predictor fitted on the last 20 ms foretells the first samples after
    the wrap; its error there, against its error inside the fitted stretch, stays small when
    the end flows into the beginning and leaps at a cut through a waveform or a click (inside
    the tunes, at the beats, the ratio runs 0.6 to 2);
  - step: the jump from the last sample to the first, against the largest sample-to-sample step
    within SEAM_WINDOW on either side;
  - level: the loudness of the last and the first SEAM_WINDOW differ by at most SEAM_LEVEL_DB
    (a new chord may start on the first beat), and neither is silent: a gap shows there.
Before judging the files the checker shows that it rejects a bad file of each kind, made from
the built ones: the fever music cut short by under a millisecond, with a gap at its end, 3 dB
too loud, too short, and with a 45 Hz hum; an effect 6 dB over its level, one with a hot
spike, and one that ends on a click."""
import math
import re
import subprocess
import sys
import tempfile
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


def bass_share(path, below=audio.BASS_BELOW_HZ):
    """The share of a file's power below `below` Hz (a steep low-pass, by ffmpeg's astats)."""
    def rms_db_of(chain):
        res = subprocess.run([audio.tool("ffmpeg"), "-hide_banner", "-nostats", "-i", str(path), "-af",
                              chain + "astats=measure_overall=RMS_level:measure_perchannel=none",
                              "-f", "null", "-"], capture_output=True, text=True)
        found = re.findall(r"RMS level dB: (-?[\d.]+|-inf)", res.stderr)
        if res.returncode or not found:
            raise RuntimeError(f"power of {path}: ffmpeg said\n{res.stderr[-800:]}")
        return -300.0 if found[-1] == "-inf" else float(found[-1])
    low = rms_db_of(f"lowpass=f={below}:poles=2,lowpass=f={below}:poles=2,lowpass=f={below}:poles=2,")
    return 10 ** ((low - rms_db_of("")) / 10)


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
    if kind == "music":
        target = audio.TARGET_LUFS
        if tp >= audio.PEAK_LIMIT or peak >= audio.PEAK_LIMIT:
            faults.append(f"peaks at {tp} dBTP / {peak:.2f} dBFS, not below {audio.PEAK_LIMIT}")
    else:
        target = audio.effect_lufs(path.name.split(".")[0])
        if tp > audio.EFFECT_PEAK_LIMIT or peak > audio.EFFECT_PEAK_LIMIT:
            faults.append(f"peaks at {tp} dBTP / {peak:.2f} dBFS, above {audio.EFFECT_PEAK_LIMIT}")
    fig["target_lufs"] = target
    if abs(lufs - target) > audio.LUFS_TOLERANCE:
        faults.append(f"{lufs} LUFS, not within {audio.LUFS_TOLERANCE} LU of its level {target}")
    if kind == "music":
        share = bass_share(path)
        fig["bass_share"] = round(share, 4)
        if share > audio.BASS_MAX_SHARE:
            faults.append(f"{100 * share:.1f} % of its power lies below {audio.BASS_BELOW_HZ} Hz "
                          f"(at most {100 * audio.BASS_MAX_SHARE:.0f} %)")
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


def self_test(decoded):
    """The checks must reject a bad file of each kind, made from the built fever music and
    two built effects: each bad file must fail with the fault it was made to have."""
    ch, rate = audio.CHANNELS, audio.RATE
    music, effect, sparkle = decoded["bgm2"], decoded["ClickSE"], decoded["kira2SE"]
    lo, hi = audio.MUSIC_SECONDS["bgm2"]
    F = type(music)

    def louder(pcm, db):
        k = 10 ** (db / 20)
        return F("f", (v * k for v in pcm))

    def hum(pcm):
        return F("f", (v + 0.05 * math.sin(2 * math.pi * 45 * (i // ch) / rate) for i, v in enumerate(pcm)))

    spiked = F("f", sparkle)
    spiked[len(spiked) // 2 // ch * ch] = 0.9
    clicked = F("f", effect)
    clicked[-4:] = F("f", [0.3] * 4)
    cases = [  # (what, name of the file, samples, kind, a word of the fault it must have)
        ("cut short by 0.8 ms", "bgm2.wav", music[:len(music) - 37 * ch], "music", "seam"),
        ("with a 30 ms gap", "bgm2.wav", music + F("f", [0.0] * (round(0.03 * rate) * ch)), "music", "gap"),
        ("3 dB too loud", "bgm2.wav", louder(music, 3), "music", "LUFS"),
        ("cut to 15 s", "bgm2.wav", music[:15 * rate * ch], "music", "lasts"),
        ("with a 45 Hz hum", "bgm2.wav", hum(music), "music", "Hz"),
        ("6 dB over its level", "ClickSE.wav", louder(effect, 6), "effect", "LUFS"),
        ("with a hot spike", "kira2SE.wav", spiked, "effect", "peaks"),
        ("ending on a click", "ClickSE.wav", clicked, "effect", "click"),
    ]
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        for what, name, pcm, kind, word in cases:
            path = Path(tmp) / name
            audio.write_wav(path, pcm)
            bounds = (lo, hi) if kind == "music" else audio.EFFECT_SECONDS
            faults, _, _ = check_file(path, kind, *bounds)
            if not any(word in f for f in faults):
                problems.append(f"the checks pass {name} {what} (faults found: {faults or 'none'})")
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
    items += [(root / f, "effect", *audio.EFFECT_SECONDS) for n in audio.EFFECTS for f in audio.variant_files(n)]
    for path, kind, lo, hi in items:
        if not path.exists():
            failures.append(f"{path.name}: missing")
            continue
        faults, fig, pcm = check_file(path, kind, lo, hi)
        decoded[path.name.rsplit(".", 1)[0]] = pcm
        figures.append(fig)
        failures += [f"{path.name}: {f}" for f in faults]
        extra = (f"  seam: prediction {fig['seam_prediction_ratio']:.2f}x, step {fig['seam_step_ratio']:.2f}x, "
                 f"level {fig['seam_level_db']:.1f} dB"
                 if kind == "music" else f"  edges {fig['edge_dbfs']} dBFS")
        print(f"{path.name:12} {fig['seconds']:8.2f} s  {fig['lufs']:6.1f} LUFS  "
              f"{fig['true_peak_dbtp']:5.1f} dBTP  {fig['sample_peak_dbfs']:6.2f} dBFS{extra}")
    if all(n in decoded for n in ("bgm2", "ClickSE", "kira2SE")):
        failures += self_test(decoded)
    if out_json:
        audio.write_json(out_json, figures)
    if failures:
        print("sound check FAILED:\n  " + "\n  ".join(failures))
        sys.exit(1)
    print(f"sound check passed: {len(figures)} files, music at {audio.TARGET_LUFS} and effects at their "
          f"levels +- {audio.LUFS_TOLERANCE} LU, peaks below {audio.PEAK_LIMIT} dB (effects "
          f"{audio.EFFECT_PEAK_LIMIT}), bass below {audio.BASS_BELOW_HZ} Hz under "
          f"{100 * audio.BASS_MAX_SHARE:.0f} %, seamless loops; a bad file of each kind rejected")


if __name__ == "__main__":
    main()
