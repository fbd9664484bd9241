"""The game's small score format, read into timed notes and written out as a standard MIDI file.

A score is a text file (assets/sound/*.score). A '#' after a space starts a comment.

  tempo 93.75                 quarter-note beats per minute
  meter 4                     beats per bar
  key F major                 default key of every section (major, or minor: natural + raised 7th)
  part lead program 4 volume 100 pan 64 reverb 40 [chorus 0] [humanize 6]
  part kit drums volume 90 reverb 30      the percussion channel
  pattern NAME TOKEN ...      one bar of accompaniment (see below)
  section NAME bars N [like OTHER] [key D minor]
    chords | F | Bb | Gm7 C7 | F/A |        chords of each bar (a bar may hold several: NAME:BEATS,
                                            or equal shares of what is left)
    PART [vel V] | A4/4 C5/8 F5/8 ... |     notes, one '|' group per bar (or several bars
                                            written as one long group); r/4 is a rest
    PART [vel V] pattern NAME from C4       the pattern on every bar, voiced on the chords
    PART [vel V] copy OTHER [+12]           the notes of another part of the section, transposed
    PART off                                the part is silent (in a section made 'like' another)
    kit.kick [vel V] x...x... | ...         drum grid: x hit, o soft, X accent, . nothing;
                                            one bar given is repeated through the section
  form intro A A2 B ...                     order of the sections; the form loops

Note tokens: pitch + octave (C4 is middle C; C#5, Bb3), then /duration: 1 2 4 8 16 (whole to
sixteenth), a dot for dotted, 't' for a triplet (8t); '~' at the end ties into the next token
of the same pitch; '!' accents, '?' softens; several pitches joined with '+' sound together.

Pattern tokens are chord tones instead of pitches: 0 1 2 ... count the chord's tones upward
from the part's 'from' note; b is the chord's bass note, f its fifth (above the bass), each
with ' for an octave up; r is a rest. e.g. pattern arp b/8 0/8 1/8 2/8 3/8 2/8 1/8 0/8
"""
import random
import re
import struct
from dataclasses import dataclass, field
from fractions import Fraction

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
SCALES = {"major": [0, 2, 4, 5, 7, 9, 11], "minor": [0, 2, 3, 5, 7, 8, 10, 11]}
CHORD_QUALITIES = {
    "": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "maj7": [0, 4, 7, 11], "m7": [0, 3, 7, 10],
    "6": [0, 4, 7, 9], "m6": [0, 3, 7, 9], "sus4": [0, 5, 7], "sus2": [0, 2, 7], "7sus4": [0, 5, 7, 10],
    "add9": [0, 2, 4, 7], "madd9": [0, 2, 3, 7], "maj9": [0, 2, 4, 7, 11], "dim": [0, 3, 6],
    "aug": [0, 4, 8], "9": [0, 2, 4, 7, 10], "m9": [0, 2, 3, 7, 10],
}
DRUMS = {
    "kick": 36, "stick": 37, "snare": 38, "clap": 39, "hat": 42, "pedal": 44, "openhat": 46,
    "crash": 49, "ride": 51, "bell": 53, "tamb": 54, "splash": 55, "cabasa": 69, "shaker": 70,
    "claves": 75, "wood": 76, "lowwood": 77, "mutetri": 80, "tri": 81, "chimes": 84,
}
PPQ = 480


class ScoreError(Exception):
    pass


def pitch_class(name):
    m = re.fullmatch(r"([A-G])([#b]?)", name)
    if not m:
        raise ScoreError(f"not a note name: {name}")
    return (NOTE_INDEX[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]) % 12


def midi_pitch(token):
    m = re.fullmatch(r"([A-G][#b]?)(-?\d)", token)
    if not m:
        raise ScoreError(f"not a pitch: {token}")
    base = NOTE_INDEX[m.group(1)[0]] + {"#": 1, "b": -1, "": 0}[m.group(1)[1:]]
    return base + 12 * (int(m.group(2)) + 1)


def duration(text):
    """'4' -> 1 beat, '8.' -> 3/4, '8t' -> 1/3, '1' -> 4 (beats are quarter notes)."""
    m = re.fullmatch(r"(1|2|4|8|16|32)(\.?)(t?)", text)
    if not m:
        raise ScoreError(f"not a duration: {text}")
    d = Fraction(4, int(m.group(1)))
    if m.group(2):
        d *= Fraction(3, 2)
    if m.group(3):
        d *= Fraction(2, 3)
    return d


@dataclass
class Chord:
    root: int
    tones: list  # pitch classes, root first
    bass: int
    beats: Fraction
    name: str

    @property
    def fifth(self):
        for iv in (7, 6, 8):
            if (self.root + iv) % 12 in self.tones:
                return (self.root + iv) % 12
        return self.root


def parse_chord(text, default_beats):
    name, _, beats = text.partition(":")
    m = re.fullmatch(r"([A-G][#b]?)([a-z0-9]*)(?:/([A-G][#b]?))?", name)
    if not m or m.group(2) not in CHORD_QUALITIES:
        raise ScoreError(f"not a chord: {text}")
    root = pitch_class(m.group(1))
    tones = [(root + iv) % 12 for iv in CHORD_QUALITIES[m.group(2)]]
    bass = pitch_class(m.group(3)) if m.group(3) else root
    return Chord(root, tones, bass, Fraction(beats) if beats else default_beats, name)


@dataclass
class Note:
    start: Fraction  # beats from the start of the form
    beats: Fraction
    pitch: int
    velocity: int
    part: str
    melodic: bool = False  # written out note by note (checked against the chords)


@dataclass
class Part:
    name: str
    channel: int
    program: int = 0
    bank: int = 0
    volume: int = 100
    pan: int = 64
    reverb: int = 40
    chorus: int = 0
    humanize: float = 0.0  # milliseconds of timing spread (velocity spreads with it)
    drums: bool = False


@dataclass
class Section:
    name: str
    bars: int
    key: tuple
    lines: dict = field(default_factory=dict)  # part or part.drum -> text
    chords: list = field(default_factory=list)  # per bar: list of Chord


@dataclass
class Score:
    tempo: float = 120.0
    meter: int = 4
    key: tuple = (0, "major")
    parts: dict = field(default_factory=dict)
    patterns: dict = field(default_factory=dict)
    sections: dict = field(default_factory=dict)
    form: list = field(default_factory=list)
    notes: list = field(default_factory=list)
    section_starts: list = field(default_factory=list)  # (name, beat)

    @property
    def beat_seconds(self):
        return 60.0 / self.tempo

    @property
    def total_beats(self):
        return sum(self.sections[s].bars for s in self.form) * self.meter

    @property
    def seconds(self):
        return float(self.total_beats) * self.beat_seconds


def split_bars(text):
    """'| a b | c |' -> [['a','b'], ['c']] (outer bars optional)."""
    text = text.strip()
    if text.startswith("|"):
        text = text[1:]
    if text.endswith("|"):
        text = text[:-1]
    return [group.split() for group in text.split("|")]


def parse(text, source="score"):
    score = Score()
    current = None
    last_key = None
    next_channel = 0
    for lineno, raw in enumerate(text.splitlines(), 1):
        line = re.sub(r"(^|\s)#.*", "", raw).strip()  # '#' after a space starts a comment
        if not line:
            continue
        try:
            word, _, rest = line.partition(" ")
            rest = rest.strip()
            if word == "tempo":
                score.tempo = float(rest)
            elif word == "meter":
                score.meter = int(rest)
            elif word == "key":
                score.key = parse_key(rest)
            elif word == "part":
                fields = rest.split()
                part = Part(fields[0], 9 if "drums" in fields else next_channel)
                if not part.drums and "drums" not in fields:
                    next_channel += 1 + (next_channel == 8)  # channel 9 is the percussion's
                it = iter(fields[1:])
                for f in it:
                    if f == "drums":
                        part.drums = True
                    elif f in ("program", "bank", "volume", "pan", "reverb", "chorus"):
                        setattr(part, f, int(next(it)))
                    elif f == "humanize":
                        part.humanize = float(next(it))
                    else:
                        raise ScoreError(f"unknown part setting {f}")
                score.parts[part.name] = part
            elif word == "pattern":
                name, _, tokens = rest.partition(" ")
                score.patterns[name] = tokens.split()
            elif word == "section":
                fields = rest.split()
                opts = dict(zip(fields[1::2], fields[2::2]))
                like = score.sections.get(opts.get("like")) if "like" in opts else None
                if "like" in opts and like is None:
                    raise ScoreError(f"section {opts['like']} is not defined before {fields[0]}")
                key = score.key if like is None else like.key
                m = re.search(r"key (\S+ \S+)", rest)
                if m:
                    key = parse_key(m.group(1))
                bars = int(opts["bars"]) if "bars" in opts else like.bars
                current = Section(fields[0], bars, key, dict(like.lines) if like else {})
                score.sections[current.name] = current
            elif word == "form":
                score.form = rest.split()
            elif current is not None and line.startswith("|") and last_key:
                current.lines[last_key] += " " + line  # a continued line of bars
            elif current is not None:
                current.lines[word] = rest
                last_key = word
            else:
                raise ScoreError(f"'{word}' outside a section")
        except (ScoreError, ValueError, StopIteration, KeyError) as e:
            raise ScoreError(f"{source}:{lineno}: {e}") from None
    if not score.form:
        raise ScoreError(f"{source}: no form")
    for s in score.form:
        if s not in score.sections:
            raise ScoreError(f"{source}: form names an unknown section {s}")
    build_notes(score, source)
    return score


def parse_key(text):
    tonic, mode = text.split()
    if mode not in SCALES:
        raise ScoreError(f"unknown mode {mode}")
    return (pitch_class(tonic), mode)


def section_chords(score, sec, source):
    if "chords" not in sec.lines:
        return [[] for _ in range(sec.bars)]
    bars = split_bars(sec.lines["chords"])
    if len(bars) != sec.bars:
        raise ScoreError(f"{source}: section {sec.name}: {len(bars)} bars of chords, {sec.bars} expected")
    out = []
    for group in bars:
        # chords without :BEATS share what the others leave of the bar
        given = sum(Fraction(c.partition(":")[2]) for c in group if ":" in c)
        free = sum(1 for c in group if ":" not in c)
        share = (score.meter - given) / free if free else Fraction(0)
        chords = [parse_chord(c, share) for c in group]
        if sum(c.beats for c in chords) != score.meter:
            raise ScoreError(f"{source}: section {sec.name}: chords {' '.join(group)} do not fill a bar")
        out.append(chords)
    return out


def build_notes(score, source):
    beat = Fraction(0)
    for sname in score.form:
        sec = score.sections[sname]
        sec.chords = section_chords(score, sec, source)
        score.section_starts.append((sname, beat))
        for key, text in sec.lines.items():
            if key == "chords":
                continue
            where = f"{source}: section {sname}, {key}"
            pname, _, drum = key.partition(".")
            if pname not in score.parts:
                raise ScoreError(f"{where}: unknown part {pname}")
            part = score.parts[pname]
            vel, text = take_velocity(text)
            if text == "off":
                continue
            if drum:
                if drum not in DRUMS:
                    raise ScoreError(f"{where}: unknown drum {drum}")
                drum_notes(score, sec, beat, part, DRUMS[drum], vel or 80, text, where)
            elif text.startswith("pattern"):
                m = re.fullmatch(r"pattern (\S+) from (\S+)", text)
                if not m or m.group(1) not in score.patterns:
                    raise ScoreError(f"{where}: pattern NAME from NOTE expected, with a known pattern")
                pattern_notes(score, sec, beat, part, score.patterns[m.group(1)], midi_pitch(m.group(2)),
                              vel or 70, where)
            elif text.startswith("copy"):
                m = re.fullmatch(r"copy (\S+)(?: ([+-]\d+))?", text)
                if not m or m.group(1) not in sec.lines:
                    raise ScoreError(f"{where}: copy PART [+N] expected, of a part written in this section")
                _, other = take_velocity(sec.lines[m.group(1)])
                melody_notes(score, sec, beat, part, vel or 80, other, where, int(m.group(2) or 0))
            else:
                melody_notes(score, sec, beat, part, vel or 80, text, where)
        beat += sec.bars * score.meter
    score.notes.sort(key=lambda n: (n.start, n.part, n.pitch))


def take_velocity(text):
    m = re.match(r"vel (\d+)\s*(.*)", text)
    if m:
        return int(m.group(1)), m.group(2).strip()
    return None, text.strip()


def token_velocity(token, vel):
    if token.endswith("!"):
        return token[:-1], min(127, vel + 16)
    if token.endswith("?"):
        return token[:-1], max(1, vel - 16)
    return token, vel


def melody_notes(score, sec, start, part, vel, text, where, transpose=0):
    t = start
    tied = {}  # pitch -> Note still being tied
    bar_beats = score.meter
    for group in split_bars(text):
        group_start = t
        for token in group:
            token, v = token_velocity(token, vel)
            tie = token.endswith("~")
            token = token.rstrip("~")
            pitches, _, dur = token.partition("/")
            d = duration(dur)
            if pitches != "r":
                for p in pitches.split("+"):
                    mp = midi_pitch(p) + transpose
                    if mp in tied:
                        note = tied.pop(mp)
                        note.beats += d
                    else:
                        note = Note(t, d, mp, v, part.name, melodic=True)
                        score.notes.append(note)
                    if tie:
                        tied[mp] = note
            t += d
        if (t - group_start) % bar_beats:
            raise ScoreError(f"{where}: a bar group ends {float((t - group_start) % bar_beats)} beats "
                             f"into a bar ({' '.join(group)})")
    if t - start != sec.bars * bar_beats:
        raise ScoreError(f"{where}: {float(t - start)} beats written, {sec.bars * bar_beats} expected")


def drum_notes(score, sec, start, part, note, vel, text, where):
    bars = split_bars(text)
    if len(bars) == 1:
        bars = bars * sec.bars
    if len(bars) != sec.bars:
        raise ScoreError(f"{where}: {len(bars)} bars, {sec.bars} expected")
    for b, group in enumerate(bars):
        grid = "".join(group)
        step = Fraction(score.meter, len(grid))
        for i, ch in enumerate(grid):
            if ch == ".":
                continue
            if ch not in "xoX":
                raise ScoreError(f"{where}: unknown grid mark {ch}")
            v = {"x": vel, "o": int(vel * 0.6), "X": min(127, int(vel * 1.25))}[ch]
            score.notes.append(Note(start + b * score.meter + i * step, step, note, v, part.name))


def voiced(chord, tone, low):
    """Pitch of pattern tone ('0', '2', 'b', 'f', with ' for octaves) of chord at or above low."""
    octaves = tone.count("'")
    tone = tone.rstrip("'")
    if tone in ("b", "f"):
        pc = chord.bass if tone == "b" else chord.fifth
        p = low + (pc - low) % 12
        if tone == "f" and p <= low + (chord.bass - low) % 12:
            p += 12
        return p + 12 * octaves
    k = int(tone)
    pitches = sorted(p for p in range(low, low + 48) if p % 12 in chord.tones)
    return pitches[k] + 12 * octaves


def pattern_notes(score, sec, start, part, tokens, low, vel, where):
    for b, chords in enumerate(sec.chords):
        if not chords:
            raise ScoreError(f"{where}: a pattern needs the section's chords")
        bar0 = start + b * score.meter
        spans, t = [], bar0
        for c in chords:
            spans.append((t, t + c.beats, c))
            t += c.beats
        t = bar0
        for token in tokens:
            token, v = token_velocity(token, vel)
            tones, _, dur = token.partition("/")
            d = duration(dur)
            if tones != "r":
                # a note that reaches over a chord change is played again on the new chord
                seg = t
                while seg < t + d:
                    c0, c1, chord = next(s for s in spans if s[0] <= seg < s[1])
                    end = min(t + d, c1)
                    for tone in tones.split("+"):
                        score.notes.append(Note(seg, end - seg, voiced(chord, tone, low), v, part.name))
                    seg = end
                    v = max(1, v - 8)
            t += d
        if t - bar0 != score.meter:
            raise ScoreError(f"{where}: pattern fills {float(t - bar0)} beats of a {score.meter}-beat bar")


# ---- checks a composer wants before listening -------------------------------------------

def chord_at(score, beat):
    for name, start in score.section_starts:
        sec = score.sections[name]
        if start <= beat < start + sec.bars * score.meter and sec.chords and sec.chords[0]:
            t = start
            for chords in sec.chords:
                for c in chords:
                    if t <= beat < t + c.beats:
                        return sec, c
                    t += c.beats
    return None, None


def section_at(score, beat):
    for (name, s), (_, e) in zip(score.section_starts, score.section_starts[1:] + [("", score.total_beats)]):
        if s <= beat < e:
            return score.sections[name]
    raise ScoreError(f"beat {beat} outside the form")


def check(score):
    """Returns (problems, facts): notes outside their section's key are problems; facts say how
    many written melody notes on strong beats are tones of the chord sounding under them."""
    problems = []
    strong = in_chord = 0
    for n in score.notes:
        if score.parts[n.part].drums:
            continue
        sec = section_at(score, n.start)
        tonic, mode = sec.key
        if (n.pitch - tonic) % 12 not in SCALES[mode]:
            problems.append(f"{n.part} {name_of(n.pitch)} at bar {bar_of(score, n.start)} "
                            f"is outside the key of section {sec.name}")
        if n.melodic and n.start % 2 == 0:
            _, chord = chord_at(score, n.start)
            if chord:
                strong += 1
                in_chord += n.pitch % 12 in chord.tones
    return problems, {"strong-beat melody notes": strong, "of them chord tones": in_chord}


def bar_of(score, beat):
    return int(beat // score.meter) + 1


def name_of(pitch):
    return ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"][pitch % 12] + str(pitch // 12 - 1)


# ---- MIDI -------------------------------------------------------------------------------

def humanized(score, cycles):
    """Notes of the form played `cycles` times, as (start_tick, end_tick, channel, pitch, vel).
    The spread of timing and velocity depends only on the note's place in the form, so every
    cycle is played exactly alike and one cycle cut from the middle loops seamlessly."""
    out = []
    form_ticks = int(score.total_beats * PPQ)
    ms_per_tick = score.beat_seconds * 1000 / PPQ
    for i, n in enumerate(score.notes):
        part = score.parts[n.part]
        rnd = random.Random(f"{i}:{n.part}:{n.start}:{n.pitch}")
        shift = vel_shift = 0
        if part.humanize:
            # late only: a note never starts before its cycle, so each cycle holds all of its notes
            shift = round(rnd.uniform(0, 2 * part.humanize) / ms_per_tick)
            vel_shift = round(rnd.uniform(-1, 1) * part.humanize * 0.8)
        start = int(n.start * PPQ) + shift
        length = int(n.beats * PPQ) - 6 if not part.drums else PPQ // 8  # a breath between notes
        vel = max(1, min(127, n.velocity + vel_shift))
        for c in range(cycles):
            off = c * form_ticks
            out.append((start + off, start + off + max(length, 10), part.channel, n.pitch, vel))
    return out


def varlen(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def track_chunk(events):
    """events: (tick, order, bytes) -> MTrk chunk."""
    data = bytearray()
    last = 0
    for tick, _, msg in sorted(events, key=lambda e: (e[0], e[1])):
        data += varlen(tick - last) + msg
        last = tick
    data += varlen(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def midi_bytes(score, cycles, tail_seconds):
    """A type-1 MIDI file playing the form `cycles` times, then `tail_seconds` of silence."""
    tempo_us = round(score.beat_seconds * 1_000_000)
    form_ticks = int(score.total_beats * PPQ)
    end = cycles * form_ticks + int(tail_seconds / score.beat_seconds * PPQ)
    meta = [(0, 0, b"\xff\x51\x03" + tempo_us.to_bytes(3, "big")),
            (0, 1, b"\xff\x58\x04" + bytes([score.meter, 2, 24, 8])),
            (end, 9, b"\xff\x01\x00")]  # an empty text event holds the end of the render
    tracks = [track_chunk(meta)]
    notes = humanized(score, cycles)
    for part in score.parts.values():
        ch = part.channel
        ev = [(0, 0, bytes([0xB0 | ch, 0, part.bank])), (0, 1, bytes([0xB0 | ch, 32, 0])),
              (0, 2, bytes([0xC0 | ch, part.program])), (0, 3, bytes([0xB0 | ch, 7, part.volume])),
              (0, 4, bytes([0xB0 | ch, 10, part.pan])), (0, 5, bytes([0xB0 | ch, 91, part.reverb])),
              (0, 6, bytes([0xB0 | ch, 93, part.chorus])), (0, 7, bytes([0xB0 | ch, 11, 127]))]
        for s, e, c, p, v in notes:
            if c == ch:
                ev.append((s + 1, 20, bytes([0x90 | ch, p, v])))  # notes after the set-up
                ev.append((e + 1, 10, bytes([0x80 | ch, p, 0])))  # offs before ons at one tick
        tracks.append(track_chunk(ev))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
    return header + b"".join(tracks)

