#!/usr/bin/env python3
"""Tests of the score format (score.py): what a composer writes is what is played, mistakes
in a score are refused with the place named, and the two rendered cycles are played alike."""
import struct
import sys
import unittest
from fractions import Fraction
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import score as S  # noqa: E402

HEAD = "tempo 93.75\nmeter 4\nkey F major\npart lead program 4\npart acc program 0\npart kit drums\n"


def parse(body):
    return S.parse(HEAD + body + "\nform s\n", "test")


def notes(sc, part):
    return [(float(n.start), float(n.beats), S.name_of(n.pitch)) for n in sc.notes if n.part == part]


class Melodies(unittest.TestCase):
    def test_durations_ties_chords_and_copies(self):
        cases = [
            ("| A4/4 C5/8 F5/8 E5/2 |", [(0, 1, "A4"), (1, .5, "C5"), (1.5, .5, "F5"), (2, 2, "E5")]),
            ("| A4/4. r/8 C5/8t D5/8t E5/8t r/4 |", [(0, 1.5, "A4"), (2, 1 / 3, "C5"), (2 + 1 / 3, 1 / 3, "D5"),
                                                    (2 + 2 / 3, 1 / 3, "E5")]),
            ("| r/2 A4/2~ | A4/2 r/2 |", [(2, 4, "A4")]),  # a tie across the bar line
            ("| F4+A4/1 |", [(0, 4, "F4"), (0, 4, "A4")]),
        ]
        for text, want in cases:
            bars = text.count("|") - 1
            with self.subTest(text=text):
                sc = parse(f"section s bars {bars}\n  lead {text}")
                self.assertEqual(sorted(notes(sc, "lead")), sorted((a, b, c) for a, b, c in want))

    def test_continued_lines_copies_and_like(self):
        sc = S.parse(HEAD + "section s bars 2\n  lead vel 90 | A4/1 |\n             | Bb4/1 |\n"
                     "  acc copy lead -12\nsection t like s\n  acc off\nform s t\n", "test")
        self.assertEqual(notes(sc, "lead"), [(0, 4, "A4"), (4, 4, "Bb4"), (8, 4, "A4"), (12, 4, "Bb4")])
        self.assertEqual(notes(sc, "acc"), [(0, 4, "A3"), (4, 4, "Bb3")])  # off in t
        self.assertEqual({n.velocity for n in sc.notes if n.part == "lead"}, {90})

    def test_mistakes_are_refused_with_their_place(self):
        cases = [
            ("section s bars 1\n  lead | A4/4 C5/4 |", "ends 2.0 beats into a bar"),
            ("section s bars 2\n  lead | A4/1 |", "4.0 beats written, 8 expected"),
            ("section s bars 1\n  chords | F:3 G:3 |", "do not fill a bar"),
            ("section s bars 1\n  chords | F |\n  acc pattern none from C4", "pattern NAME from NOTE"),
            ("section s bars 1\n  violin | A4/1 |", "unknown part violin"),
            ("section s bars 1\n  lead | H4/1 |", "not a pitch"),
            ("section s bars 1\n  chords | Fxyz |", "not a chord"),
            ("section s bars 1\n  kit.cowbell x...", "unknown drum"),
        ]
        for body, message in cases:
            with self.subTest(body=body):
                with self.assertRaises(S.ScoreError) as e:
                    parse(body)
                self.assertIn(message, str(e.exception))

    def test_notes_outside_the_sections_key_are_reported(self):
        sc = S.parse(HEAD + "section a bars 1\n  lead | B4/1 |\nsection b bars 1 key D minor\n"
                     "  lead | C#5/1 |\nform a b\n", "test")
        problems, _ = S.check(sc)
        self.assertEqual(len(problems), 1)  # C# is the raised seventh of D minor
        self.assertIn("B4 at bar 1 is outside the key of section a", problems[0])


class Accompaniment(unittest.TestCase):
    def test_patterns_are_voiced_on_the_chords(self):
        sc = parse("pattern p 0/4 1/4 2/4 b/8 f/8\nsection s bars 2\n  chords | F | Gm7 C7 |\n"
                   "  acc pattern p from C4")
        self.assertEqual(notes(sc, "acc"), [
            (0, 1, "C4"), (1, 1, "F4"), (2, 1, "A4"), (3, .5, "F4"), (3.5, .5, "C5"),    # F from C4
            (4, 1, "D4"), (5, 1, "F4"),                                                 # Gm7 for two beats
            (6, 1, "G4"), (7, .5, "C4"), (7.5, .5, "G4")])                              # then C7

    def test_a_held_chord_is_played_again_on_the_next_chord(self):
        sc = parse("pattern hold b/1\nsection s bars 1\n  chords | F/A Bb:1 C:1 |\n  acc pattern hold from F2")
        self.assertEqual(notes(sc, "acc"), [(0, 2, "A2"), (2, 1, "Bb2"), (3, 1, "C3")])

    def test_drum_grids(self):
        sc = parse("section s bars 2\n  kit.kick vel 100 x...X...o... | ............")
        self.assertEqual([(float(n.start), n.pitch, n.velocity) for n in sc.notes],
                         [(0, 36, 100), (4 / 3, 36, 125), (8 / 3, 36, 60)])


class Cycles(unittest.TestCase):
    def test_every_cycle_is_played_alike_and_holds_its_notes(self):
        sc = parse("part soft program 8 humanize 8\nsection s bars 2\n  soft | A4/4 C5/4 F5/2 | E5/1 |")
        sc2 = S.parse(HEAD + "part soft program 8 humanize 8\nsection s bars 2\n"
                      "  soft | A4/4 C5/4 F5/2 | E5/1 |\nform s\n", "test")
        one, three = S.humanized(sc, 1), S.humanized(sc2, 3)
        form = int(sc.total_beats * S.PPQ)
        self.assertEqual(len(three), 3 * len(one))
        for c in range(3):
            cycle = sorted(e for e in three if c * form <= e[0] < (c + 1) * form)
            self.assertEqual([(s - c * form, e - c * form, ch, p, v) for s, e, ch, p, v in cycle], sorted(one))
        self.assertTrue(all(s >= 0 for s, *_ in one))  # late only: nothing before its cycle
        self.assertGreater(len({s % S.PPQ for s, *_ in one}), 1)  # and it does spread

    def test_midi_file_layout(self):
        sc = parse("section s bars 1\n  lead | A4/1 |")
        data = S.midi_bytes(sc, 2, 1.0)
        fmt, tracks, ppq = struct.unpack(">HHH", data[8:14])
        self.assertEqual((data[:4], fmt, tracks, ppq), (b"MThd", 1, 1 + len(sc.parts), S.PPQ))
        self.assertIn(b"\xff\x51\x03" + (640000).to_bytes(3, "big"), data)  # 93.75 bpm: 0.64 s a beat
        self.assertEqual(data.count(b"\x90\x45"), 2)  # A4 on channel 0, once a cycle
        self.assertEqual(sc.seconds, 2.56)
        self.assertEqual(S.duration("8."), Fraction(3, 4))


if __name__ == "__main__":
    unittest.main()
