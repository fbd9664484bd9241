#!/usr/bin/env python3
"""Synthesises the game's music and effect sounds as WAV files (standard library only):
two looping tunes (bgm1: the calm main music, bgm2: the quick fever music) and the six
effects. The build converts them with sox to bgm1.mp3, bgm2.mp3 and <effect>.ogg.

usage: make_sounds.py OUT_DIR"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def note_hz(name):
    """'C4', 'F#5', 'R' (rest) -> frequency in Hz (0 for a rest)."""
    if name == "R":
        return 0.0
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave + 1) - 69) / 12)


def tone(buf, start, dur, hz, amp, shape="tri", attack=0.01, release=0.08):
    if hz <= 0:
        return
    n0 = int(start * RATE)
    n = int(dur * RATE)
    for i in range(n):
        t = i / RATE
        phase = (t * hz) % 1.0
        if shape == "tri":
            v = 4 * abs(phase - 0.5) - 1
        elif shape == "square":
            v = 0.6 if phase < 0.5 else -0.6
        else:
            v = math.sin(2 * math.pi * phase)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if t > dur - release:
            env *= max(0.0, (dur - t) / release)
        j = n0 + i
        if j < len(buf):
            buf[j] += v * amp * env


def noise(buf, start, dur, amp, rnd):
    n0 = int(start * RATE)
    n = int(dur * RATE)
    for i in range(n):
        env = (1 - i / n) ** 3
        j = n0 + i
        if j < len(buf):
            buf[j] += (rnd.random() * 2 - 1) * amp * env


def write(path, buf):
    peak = max(1e-9, max(abs(v) for v in buf))
    scale = 0.85 / peak if peak > 0.85 else 1.0
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v * scale)) * 32767)) for v in buf))


def tune(melody, chords, bpm, lead_shape, hats=True, seed=1):
    """melody: list of (note, beats); chords: list of (root note, beats), both loop once."""
    beat = 60.0 / bpm
    total = sum(b for _, b in melody) * beat
    buf = [0.0] * int(total * RATE + RATE * 0.05)
    t = 0.0
    for name, beats in melody:
        tone(buf, t, beats * beat * 0.92, note_hz(name), 0.28, lead_shape)
        t += beats * beat
    t = 0.0
    for root, beats in chords:
        hz = note_hz(root)
        steps = int(beats * 2)
        for s in range(steps):  # bouncy eighth-note bass: root, fifth
            f = hz if s % 2 == 0 else hz * 1.5
            tone(buf, t + s * beat / 2, beat / 2 * 0.8, f, 0.2, "sine", release=0.05)
        t += beats * beat
    if hats:
        rnd = random.Random(seed)
        for k in range(int(total / (beat / 2))):
            noise(buf, k * beat / 2, 0.04, 0.06 if k % 2 else 0.09, rnd)
    return buf


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    # Main music: a gentle, bouncy tune in C major, 8 bars of 4/4 at 112 bpm, played twice.
    m1 = [("E5", 1), ("G5", 0.5), ("E5", 0.5), ("C5", 1), ("D5", 1),
          ("E5", 1), ("F5", 0.5), ("E5", 0.5), ("D5", 2),
          ("C5", 1), ("E5", 0.5), ("G5", 0.5), ("A5", 1), ("G5", 1),
          ("F5", 1), ("E5", 0.5), ("D5", 0.5), ("C5", 2),
          ("A4", 1), ("C5", 0.5), ("D5", 0.5), ("E5", 1), ("G5", 1),
          ("F5", 1), ("A5", 0.5), ("G5", 0.5), ("E5", 2),
          ("D5", 1), ("E5", 0.5), ("F5", 0.5), ("G5", 1), ("B4", 1),
          ("C5", 3), ("R", 1)]
    c1 = [("C3", 4), ("G2", 4), ("F2", 4), ("C3", 4), ("A2", 4), ("F2", 4), ("G2", 4), ("C3", 4)]
    write(out / "bgm1.wav", tune(m1 * 2, c1 * 2, 112, "tri"))
    # Fever music: quick and bright, 8 bars at 152 bpm, played twice.
    m2 = [("C5", 0.5), ("E5", 0.5), ("G5", 0.5), ("C6", 0.5), ("G5", 0.5), ("E5", 0.5), ("G5", 1),
          ("A5", 0.5), ("G5", 0.5), ("E5", 0.5), ("G5", 0.5), ("F5", 1), ("D5", 1),
          ("E5", 0.5), ("G5", 0.5), ("C6", 0.5), ("E6", 0.5), ("D6", 0.5), ("C6", 0.5), ("A5", 1),
          ("G5", 0.5), ("F5", 0.5), ("E5", 0.5), ("D5", 0.5), ("C5", 2)]
    c2 = [("C3", 4), ("F2", 4), ("A2", 4), ("G2", 4)]
    write(out / "bgm2.wav", tune(m2 * 4, c2 * 4, 152, "square", seed=2))

    def effect(name, dur, build):
        buf = [0.0] * int(dur * RATE)
        build(buf)
        write(out / f"{name}.wav", buf)

    def click(buf):  # a soft pop
        for i in range(len(buf)):
            t = i / RATE
            buf[i] = math.sin(2 * math.pi * (1300 - 5000 * t) * t) * (1 - t / 0.07) ** 2 * 0.7
    effect("ClickSE", 0.07, click)
    effect("kira2SE", 0.45, lambda b: [tone(b, i * 0.07, 0.25, note_hz(n), 0.3, "sine", 0.002, 0.2)
                                       for i, n in enumerate(["E6", "G6", "C7", "E7"])])
    effect("upSE", 0.6, lambda b: [tone(b, i * 0.09, 0.3, note_hz(n), 0.3, "tri", 0.005, 0.2)
                                   for i, n in enumerate(["C5", "E5", "G5", "C6", "E6"])])

    def hen(buf):  # a shimmering glide upward
        for i in range(len(buf)):
            t = i / RATE
            f = 500 + 900 * t + 60 * math.sin(2 * math.pi * 9 * t)
            env = min(1, t / 0.1) * max(0.0, 1 - t / 0.8)
            buf[i] = math.sin(2 * math.pi * f * t) * 0.35 * env
    effect("henSE", 0.8, hen)

    def aura(buf):  # a soft chord swelling in and out
        for hz in (note_hz("C5"), note_hz("E5"), note_hz("G5"), note_hz("B5")):
            for i in range(len(buf)):
                t = i / RATE
                env = math.sin(math.pi * t / 0.9) ** 2
                buf[i] += math.sin(2 * math.pi * hz * t) * 0.12 * env
    effect("Aura", 0.9, aura)
    effect("Noise", 0.35, lambda b: noise(b, 0, 0.35, 0.25, random.Random(3)))


if __name__ == "__main__":
    main()
