#!/usr/bin/env python3
"""Renders one tune from its score to the shipped MP3, mastered and ready to loop.

usage: render_music.py SCORE SOUNDFONT OUT.mp3 WORK_DIR

1. Reads the score (tools/sound/score.py) and refuses notes outside their section's key.
2. Writes a MIDI file that plays the form twice, renders it with FluidSynth at 44.1 kHz
   stereo, 32-bit float, and mixes it for phone speakers (MIX_CHAIN: high-pass, presence,
   width).
3. Keeps the second cycle only: it starts with the reverb and the held notes of the end of the
   first, exactly as they sound when the track wraps from its end to its beginning, so the loop
   seam is continuous. The form's length is a whole number of seconds (the period of the
   reverb's modulation) and of FluidSynth's 64-sample blocks, so both cycles are rendered alike
   (the script checks that); the last 50 ms
   fade into the first cycle's end, so the wrap is the render's own continuous flow.
4. Scales the cycle to the loudness target (audio.TARGET_LUFS), checks the true peak, encodes
   the MP3 and measures the MP3 again.
Writes WORK_DIR/<name>.json with the section start times and the measured figures, and does
nothing when OUT.mp3 was built from the same score, tools and soundfont (WORK_DIR/<name>.digest)."""
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import audio  # noqa: E402
import check_sounds  # noqa: E402
import score as scorelib  # noqa: E402

BLOCK = 64  # FluidSynth's rendering block, in samples
TAIL_SECONDS = 6.0
SEAM_FADE = 0.05  # seconds
MAX_DRIFT_DB = -20.0  # more would mean the cycles are not played alike (a timing fault)
# Phone speakers: a steep high-pass at audio.MUSIC_HIGHPASS_HZ (nothing is wasted on bass they
# cannot play), a little presence around 3 kHz, and a wider stereo image.
MIX_CHAIN = (f"highpass=f={audio.MUSIC_HIGHPASS_HZ}:poles=2,highpass=f={audio.MUSIC_HIGHPASS_HZ}:poles=2,"
             "equalizer=f=3000:t=q:w=0.8:g=3,equalizer=f=250:t=q:w=1.0:g=-1.5,extrastereo=m=1.15:c=false")
REVERB = ["-o", "synth.reverb.room-size=0.62", "-o", "synth.reverb.damp=0.35",
          "-o", "synth.reverb.width=0.9", "-o", "synth.reverb.level=0.7"]


def fail(msg):
    sys.exit(f"render_music: {msg}")


def main():
    if len(sys.argv) != 5:
        fail(__doc__.split("\n\n")[1])
    src, soundfont, out_mp3, work = (Path(a) for a in sys.argv[1:])
    name = out_mp3.stem
    work.mkdir(parents=True, exist_ok=True)
    out_mp3.parent.mkdir(parents=True, exist_ok=True)
    here = Path(__file__).resolve().parent
    digest = audio.inputs_digest(src, soundfont, here / "render_music.py", here / "audio.py", here / "score.py")
    stamp = work / f"{name}.digest"
    if audio.already_built(out_mp3, stamp, digest):
        print(f"{name}: up to date")
        return
    try:
        sc = scorelib.parse(src.read_text(), str(src))
    except scorelib.ScoreError as e:
        fail(str(e))
    problems, facts = scorelib.check(sc)
    if problems:
        fail("notes outside the key:\n  " + "\n  ".join(problems))
    frames = round(sc.seconds * audio.RATE)
    if abs(frames - sc.seconds * audio.RATE) > 1e-6 or frames % BLOCK or sc.seconds % 1:
        fail(f"{src}: the form lasts {sc.seconds} s; to loop sample-exactly it must be a whole number "
             f"of {BLOCK}-sample blocks and of seconds (a multiple of 16 s): FluidSynth's reverb "
             "modulates its delay lines at 1 Hz, and only then does the second cycle sound like the first")

    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        mid, raw, cut = tmp / f"{name}.mid", tmp / f"{name}_raw.wav", work / f"{name}_cycle.wav"
        mid.write_bytes(scorelib.midi_bytes(sc, 2, TAIL_SECONDS))
        subprocess.run([audio.tool("fluidsynth"), "-ni", "-q", "-F", str(raw), "-r", str(audio.RATE),
                        "-O", "float", "-T", "wav", "-g", "0.5", "-o", "synth.chorus.active=0",
                        "-o", "synth.polyphony=512", "-o", "synth.dynamic-sample-loading=1", *REVERB, str(soundfont), str(mid)],
                       check=True, stdout=subprocess.DEVNULL)
        # The mix for phone speakers, on both cycles so the filters run on across the seam.
        mixed = tmp / f"{name}_mixed.wav"
        subprocess.run([audio.tool("ffmpeg"), "-v", "error", "-y", "-i", str(raw), "-af", MIX_CHAIN,
                        "-c:a", "pcm_f32le", str(mixed)], check=True)
        rate, ch, pcm = audio.read_wav(mixed)
        if rate != audio.RATE or ch != audio.CHANNELS:
            fail(f"FluidSynth rendered {rate} Hz, {ch} channels")
        n = frames * ch
        if len(pcm) < 2 * n:
            fail("FluidSynth rendered less than two cycles")
        # Both cycles must end alike (the first cycle's start is not preceded by anything).
        span = min(frames // 2, 3 * audio.RATE) * ch
        peak = max(max(pcm[n:2 * n]), -min(pcm[n:2 * n]), 1e-9)
        drift = max(abs(a - b) for a, b in zip(pcm[n - span:n], pcm[2 * n - span:2 * n])) / peak
        if drift > 10 ** (MAX_DRIFT_DB / 20):
            fail(f"the two rendered cycles differ by {audio.db(drift):.1f} dB of the peak; "
                 "the loop would not be seamless")
        cycle = pcm[n:2 * n]
        # FluidSynth's reverb modulates its delay lines, so the cycles agree only to about
        # -30 dB; the last SEAM_FADE of the cycle therefore fades from the second cycle's end
        # into the first's, which is what precedes the cycle's first sample: the wrap from the
        # last sample to the first is then the render's own continuous flow.
        m = round(SEAM_FADE * audio.RATE) * ch
        for i in range(m):
            w = (i // ch + 1) / (m // ch)
            cycle[n - m + i] = (1 - w) * pcm[2 * n - m + i] + w * pcm[n - m + i]
        audio.write_wav(cut, cycle)
        seam_before = check_sounds.seam(cycle)
        lufs, tp = audio.loudness(cut)
        gain = audio.TARGET_LUFS - lufs
        if tp + gain > audio.PEAK_AIM:
            fail(f"at {audio.TARGET_LUFS} LUFS the true peak would be {tp + gain:.1f} dBTP; "
                 "lower the loudest parts of the score")
        audio.encode_loop(cut, out_mp3, f"volume={gain:.3f}dB")
        lufs_out, tp_out = audio.loudness(out_mp3)
        if abs(lufs_out - audio.TARGET_LUFS) > 0.1:  # the encoder's low-pass takes a little off
            gain += audio.TARGET_LUFS - lufs_out
            audio.encode_loop(cut, out_mp3, f"volume={gain:.3f}dB")
            lufs_out, tp_out = audio.loudness(out_mp3)
        if tp_out >= audio.PEAK_LIMIT:
            fail(f"{out_mp3.name} peaks at {tp_out} dBTP")
        decoded = audio.decode(out_mp3)
        if len(decoded) != len(cycle):
            fail(f"{out_mp3.name} decodes to {len(decoded) // ch} frames, not the cycle's {len(cycle) // ch}")

    beat = sc.beat_seconds
    info = {
        "name": name,
        "seconds": sc.seconds,
        "sections": [{"name": s, "start": float(b) * beat} for s, b in sc.section_starts],
        "rendered_lufs": lufs, "gain_db": round(gain, 2), "lufs": lufs_out, "true_peak_dbtp": tp_out,
        "cycle_drift_db": round(audio.db(drift), 1),
        "seam_before_encoding": dict(zip(("prediction_ratio", "step_ratio", "level_db", "quiet_dbfs"),
                                         (round(v, 2) for v in seam_before))),
        "melody": facts,
    }
    audio.write_json(work / f"{name}.json", info)
    stamp.write_text(digest + "\n")
    print(f"{name}: {sc.seconds:.2f} s, {len(sc.sections)} sections, {lufs_out:.1f} LUFS, "
          f"true peak {tp_out:.1f} dBTP, cycles alike to {audio.db(drift):.0f} dB")


if __name__ == "__main__":
    main()
