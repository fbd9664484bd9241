#!/usr/bin/env python3
"""Makes one of the game's six effect sounds, mastered to the one loudness target.

usage: make_effects.py NAME SOUNDFONT SCORE_DIR OUT.ogg WORK_DIR

NAME is an effect (kira2SE) or one of its variants (kira2SE.2, see audio.VARIANTS). Effects
with notes (kira2SE, upSE, henSE, Aura) have a short score in SCORE_DIR/<NAME>.score, rendered
with FluidSynth like the music; each effect below adds its own synthesised layers (standard
library only). ClickSE and Noise are synthesised whole. Every effect starts and ends in
silence, is scaled to its level in the mix (audio.effect_lufs: the music's loudness plus the
effect's level in audio.EFFECT_LEVELS, measured as one 400 ms block when it is shorter), keeps
its true peak below audio.EFFECT_PEAK_AIM, and is encoded as Ogg Vorbis. The mastered WAV is
kept as WORK_DIR/<NAME>.wav."""
import math
import random
import subprocess
import sys
import tempfile
from array import array
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import audio  # noqa: E402
import score as scorelib  # noqa: E402

RATE = audio.RATE
TAU = 2 * math.pi


def fail(msg):
    sys.exit(f"make_effects: {msg}")


# ---- building blocks (mono lists of floats, or stereo pairs of them) ----------------------

def silence(seconds):
    return [0.0] * round(seconds * RATE)


def lowpass(x, hz):
    a = 1 - math.exp(-TAU * hz / RATE)
    y, out = 0.0, []
    for v in x:
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, hz):
    low = lowpass(x, hz)
    return [v - l for v, l in zip(x, low)]


def sine_ping(n, start, hz, amp, tau, attack=0.002, glide_to=None, glide_tau=0.03):
    """A decaying sine (optionally gliding toward glide_to Hz) added into a list of n samples."""
    out = [0.0] * n
    phase = 0.0
    i0 = round(start * RATE)
    for i in range(i0, n):
        t = (i - i0) / RATE
        f = hz if glide_to is None else glide_to + (hz - glide_to) * math.exp(-t / glide_tau)
        phase += TAU * f / RATE
        env = math.exp(-t / tau) * (0.5 - 0.5 * math.cos(math.pi * min(1.0, t / attack)))
        out[i] = math.sin(phase) * amp * env
    return out


def add(dst, src, gain=1.0):
    for i in range(min(len(dst), len(src))):
        dst[i] += src[i] * gain
    return dst


def pan(mono, position):
    """position -1 (left) .. 1 (right), equal power."""
    a = (position + 1) * math.pi / 4
    return [v * math.cos(a) for v in mono], [v * math.sin(a) for v in mono]


def add_stereo(dst, src, gain=1.0):
    add(dst[0], src[0], gain)
    add(dst[1], src[1], gain)
    return dst


def render_notes(score_path, soundfont, seconds):
    """Renders a short score with FluidSynth -> (left, right), cut or padded to `seconds`."""
    sc = scorelib.parse(Path(score_path).read_text(), str(score_path))
    problems, _ = scorelib.check(sc)
    if problems:
        fail("notes outside the key:\n  " + "\n  ".join(problems))
    with tempfile.TemporaryDirectory() as tmp:
        mid, wav = Path(tmp) / "fx.mid", Path(tmp) / "fx.wav"
        mid.write_bytes(scorelib.midi_bytes(sc, 1, seconds))
        subprocess.run([audio.tool("fluidsynth"), "-ni", "-q", "-F", str(wav), "-r", str(RATE), "-O", "float",
                        "-T", "wav", "-g", "0.5", "-o", "synth.chorus.active=0", "-o", "synth.dynamic-sample-loading=1",
                        "-o", "synth.reverb.room-size=0.5", "-o", "synth.reverb.level=0.6",
                        str(soundfont), str(mid)], check=True, stdout=subprocess.DEVNULL)
        _, ch, pcm = audio.read_wav(wav)
    n = round(seconds * RATE)
    left = list(pcm[0::ch][:n])
    right = list(pcm[1::ch][:n]) if ch > 1 else list(left)
    left += [0.0] * (n - len(left))
    right += [0.0] * (n - len(right))
    return left, right


def envelope(x, points):
    """Scales x by a piecewise-linear envelope [(seconds, gain), ...]."""
    out = []
    j = 0
    for i, v in enumerate(x):
        t = i / RATE
        while j + 1 < len(points) - 1 and t > points[j + 1][0]:
            j += 1
        (t0, g0), (t1, g1) = points[j], points[min(j + 1, len(points) - 1)]
        g = g1 if t >= t1 else g0 + (g1 - g0) * (t - t0) / max(t1 - t0, 1e-9)
        out.append(v * g)
    return out


# ---- the six effects ------------------------------------------------------------------------

def click(_sf, _scores):
    """ClickSE: a soft, short 'tok', like a fingertip on a wooden toy; nothing bright or hard.
    A rounded 1.3 kHz ping that drops toward 900 Hz, a quieter wood partial above it and a
    low-passed breath of noise for the touch."""
    n = round(0.12 * RATE)
    lead = 0.004  # a breath of silence, so the encoder's pre-echo stays inside the file
    body = sine_ping(n, lead + 0.001, 1300, 0.8, 0.026, attack=0.002, glide_to=900, glide_tau=0.012)
    add(body, sine_ping(n, lead, 2480, 0.2, 0.006, attack=0.001))
    add(body, sine_ping(n, lead + 0.004, 420, 0.25, 0.030, attack=0.004))
    rnd = random.Random(11)
    i0 = round(lead * RATE)
    touch = lowpass([0.0] * i0 + [rnd.uniform(-1, 1) * math.exp(-i / (0.0015 * RATE)) for i in range(n - i0)], 3000)
    add(body, touch, 0.3)
    return pan(body, 0.0)


def sparkle(sf, scores, variant=1):
    """kira2SE: celesta and glockenspiel run up an F major chord, then a dozen tiny high
    twinkles on the chord's notes three octaves up scatter left and right and die away. Each
    variant has its own run (kira2SE.<k>.score) and its own scatter of twinkles, leaning to
    one side or the other, so a quick series of them does not sound like one sound repeated."""
    seconds = 0.9
    name = "kira2SE" if variant == 1 else f"kira2SE.{variant}"
    out = render_notes(scores / f"{name}.score", sf, seconds)
    n = len(out[0])
    rnd = random.Random(22 + 101 * (variant - 1))
    notes = [2793.8, 3520.0, 4186.0, 5587.7]  # F7 A7 C8 F8
    lean = (0.0, -0.25, 0.25, 0.1)[(variant - 1) % 4]
    for k in range(12):
        start = 0.05 + k * 0.035 + rnd.uniform(0, 0.02)
        ping = sine_ping(n, start, rnd.choice(notes), 0.10 * (1 - k / 14), rnd.uniform(0.03, 0.07), attack=0.001)
        add_stereo(out, pan(ping, max(-0.9, min(0.9, lean + rnd.uniform(-0.7, 0.7)))))
    air = lowpass(highpass([rnd.uniform(-1, 1) for _ in range(n)], 5000), 9000)
    air = envelope(air, [(0, 0), (0.04, 0.04), (0.3, 0.0), (seconds, 0.0)])
    add_stereo(out, pan(air, 0.3))
    return out


def fanfare(sf, scores):
    """upSE: the rising fanfare is all in its score; a bright sparkle tops the last note."""
    seconds = 1.4
    out = render_notes(scores / "upSE.score", sf, seconds)
    n = len(out[0])
    rnd = random.Random(33)
    for k, hz in enumerate([4186.0, 5274.0, 6271.9, 8372.0]):  # C8 E8 G8 C9 over the held C
        add_stereo(out, pan(sine_ping(n, 0.31 + k * 0.03, hz, 0.035, 0.12, attack=0.001), rnd.uniform(-0.7, 0.7)))
    return out


def transformation(sf, scores):
    """henSE: the score's harp sweep and pad, under a shimmer that rises with it: noise through
    a resonant band climbing from 700 Hz to 7 kHz, and a cluster of high F major partials
    trembling at 9 Hz, swelling in and fading with the bells. The band stops climbing at 4 kHz
    and is gone before the bells fade, so the sound ends on the bells, not on a whistle."""
    seconds = 2.3
    out = render_notes(scores / "henSE.score", sf, seconds)
    n = len(out[0])
    rnd = random.Random(44)
    for side, position in ((0, -0.6), (1, 0.6)):
        # two-pole resonant band-pass, its centre sweeping up over the harp's run
        y1 = y2 = 0.0
        band = []
        for i in range(n):
            t = i / RATE
            fc = 700 * (5.7 ** min(1.0, t / 1.3))
            r = 0.97
            c = 2 * r * math.cos(TAU * fc / RATE)
            y = (1 - r) * rnd.uniform(-1, 1) + c * y1 - r * r * y2
            y2, y1 = y1, y
            band.append(y)
        band = envelope(band, [(0, 0), (0.5, 0.5), (1.1, 1.0), (1.4, 0.3), (1.8, 0.0), (seconds, 0.0)])
        add_stereo(out, pan(lowpass(band, 5000), position), 1.3)
    shimmer = [0.0] * n
    for k, hz in enumerate([1396.9, 1760.0, 2093.0, 2637.0]):  # F6 A6 C7 E7
        phase = rnd.uniform(0, TAU)
        for i in range(n):
            t = i / RATE
            shimmer[i] += math.sin(TAU * hz * t + phase) * (0.6 + 0.4 * math.sin(TAU * 9 * t + k))
    shimmer = envelope(shimmer, [(0, 0), (0.6, 0.0), (1.1, 0.012), (1.6, 0.004), (2.0, 0.0), (seconds, 0.0)])
    add_stereo(out, pan(shimmer, 0.0))
    return out


def glow(sf, scores):
    """Aura: the score's choir and halo pad, swelled in and out like light brightening and
    fading, with soft partials an octave and a twelfth above the chord breathing at 5 Hz."""
    seconds = 2.1
    left, right = render_notes(scores / "Aura.score", sf, seconds)
    shape = [(0, 0), (0.55, 1.0), (1.2, 0.9), (seconds, 0.0)]
    out = [envelope(left, shape), envelope(right, shape)]
    n = len(left)
    halo = [0.0] * n
    for k, hz in enumerate([698.5, 1046.5, 1318.5, 2093.0]):  # F5 C6 E6 C7
        for i in range(n):
            t = i / RATE
            halo[i] += math.sin(TAU * hz * t) * (0.7 + 0.3 * math.sin(TAU * 5 * t + k * 1.3))
    halo = envelope(halo, [(0, 0), (0.7, 0.02), (1.3, 0.015), (seconds, 0.0)])
    add_stereo(out, pan(halo, 0.0))
    return out


def static(_sf, _scores):
    """Noise: the short static of the screen's transition, like a small television between
    channels: band-limited noise, different in each ear, its level flickering every few
    milliseconds, with a scatter of crackles; quick in, brief hold, a falling tail. Its band
    is mostly below 3 kHz, so it crackles rather than hisses."""
    seconds = 0.45
    n = round(seconds * RATE)
    rnd = random.Random(66)
    out = []
    for side in range(2):
        x = [rnd.uniform(-1, 1) for _ in range(n)]
        x = lowpass(lowpass(highpass(x, 300), 2600), 3200)
        flicker, hold, g = [], 0, 1.0
        for i in range(n):
            if hold <= 0:
                g, hold = rnd.uniform(0.35, 1.0), rnd.randint(round(0.004 * RATE), round(0.014 * RATE))
            hold -= 1
            flicker.append(g)
        x = [v * f for v, f in zip(x, flicker)]
        for _ in range(9):  # crackles
            at = rnd.randint(0, n - 200)
            amp = rnd.uniform(0.6, 1.0) * rnd.choice((-1, 1))
            for j in range(60):
                x[at + j] += 0.25 * amp * math.exp(-j / 12)
        out.append(envelope(x, [(0, 0), (0.012, 1.0), (0.26, 0.85), (seconds, 0.0)]))
    return out[0], out[1]


EFFECTS = {"ClickSE": click, "kira2SE": sparkle, "upSE": fanfare, "henSE": transformation,
           "Aura": glow, "Noise": static}


def finish(left, right):
    """Fades the first and last milliseconds so the effect starts and ends in silence."""
    n = len(left)
    fin, fout = round(0.001 * RATE), round(0.02 * RATE)
    for i in range(n):
        g = 1.0
        if i < fin:
            g = i / fin
        if i >= n - fout:
            g *= 0.5 + 0.5 * math.cos(math.pi * (i - (n - fout)) / fout)
        left[i] *= g
        right[i] *= g
    left[-1] = right[-1] = 0.0
    out = array("f", [0.0] * (2 * n))
    out[0::2] = array("f", left)
    out[1::2] = array("f", right)
    return out


def main():
    if len(sys.argv) != 6:
        fail(__doc__.split("\n\n")[1])
    name, soundfont, scores, out_ogg, work = sys.argv[1], sys.argv[2], Path(sys.argv[3]), Path(sys.argv[4]), Path(sys.argv[5])
    base, _, k = name.partition(".")
    variant = int(k) if k.isdigit() else 1
    if base not in EFFECTS or (k and not 2 <= variant <= audio.VARIANTS.get(base, 1)):
        fail(f"unknown effect {name}; the effects are {', '.join(EFFECTS)} "
             f"(variants: {', '.join(f'{b}.2..{b}.{v}' for b, v in audio.VARIANTS.items())})")
    work.mkdir(parents=True, exist_ok=True)
    out_ogg.parent.mkdir(parents=True, exist_ok=True)
    here = Path(__file__).resolve().parent
    score = scores / f"{name}.score"
    digest = audio.inputs_digest(soundfont, here / "make_effects.py", here / "audio.py", here / "score.py",
                                 *([score] if score.exists() else []), extra=name)
    stamp = work / f"{name}.digest"
    if audio.already_built(out_ogg, stamp, digest):
        print(f"{name}: up to date")
        return
    left, right = EFFECTS[base](soundfont, scores, variant) if variant > 1 else EFFECTS[base](soundfont, scores)
    pcm = finish(list(left), list(right))
    target = audio.effect_lufs(base)
    seconds = len(left) / RATE
    with tempfile.TemporaryDirectory() as tmp:
        raw = Path(tmp) / "raw.wav"
        audio.write_wav(raw, pcm)
        lufs, tp = audio.loudness(raw, seconds)
    gain = target - lufs
    if tp + gain > audio.EFFECT_PEAK_AIM:
        fail(f"{name}: at {target} LUFS its true peak would be {tp + gain:.1f} dBTP")
    scale = 10 ** (gain / 20)
    master = work / f"{name}.wav"
    audio.write_wav(master, array("f", (v * scale for v in pcm)))
    audio.encode(master, out_ogg)
    lufs_out, tp_out = audio.loudness(out_ogg, seconds)
    if abs(lufs_out - target) > 0.1:
        fix = 10 ** ((target - lufs_out) / 20)
        audio.write_wav(master, array("f", (v * scale * fix for v in pcm)))
        audio.encode(master, out_ogg)
        lufs_out, tp_out = audio.loudness(out_ogg, seconds)
    if tp_out > audio.EFFECT_PEAK_LIMIT:
        fail(f"{out_ogg.name} peaks at {tp_out} dBTP")
    stamp.write_text(digest + "\n")
    print(f"{name}: {seconds:.2f} s, {lufs_out:.1f} LUFS, true peak {tp_out:.1f} dBTP")


if __name__ == "__main__":
    main()
