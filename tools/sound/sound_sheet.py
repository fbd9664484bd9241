#!/usr/bin/env python3
"""Writes a sheet for looking at the built sounds: for each tune its waveform and spectrogram
across the whole loop with the sections marked, and a close-up of its loop seam (the last and
the first 25 ms side by side, the seam in the middle); for each effect its waveform and
spectrogram (every variant of those that have some). Every picture is labelled with the
file's measured duration, loudness (and, for an effect, its level in the mix) and peak.

usage: sound_sheet.py BUILD_DIR        writes BUILD_DIR/contact/sound.png
Needs ffmpeg, sox and ImageMagick (scripts/deps.sh installs them)."""
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import audio  # noqa: E402

BG = "#f4eee8"
INK = "#3b2f2a"
WAVE = "#8a6fb3"
MARK = "#e0708a"
MUSIC_W = 1560
EFFECT_W = 500
SEAM_MS = 25


def sheet_font():
    """A font file for the labels (ImageMagick's default may be missing): FONT from the
    environment (the contact sheet's), else fontconfig's sans."""
    if os.environ.get("FONT"):
        return os.environ["FONT"]
    res = subprocess.run(["fc-match", "-f", "%{file}", "sans"], capture_output=True, text=True)
    return res.stdout.strip() if res.returncode == 0 and res.stdout.strip() else None


FONT = sheet_font()


def run(*cmd):
    cmd = [str(c) for c in cmd]
    if FONT and cmd[0] in ("convert", "montage"):
        cmd[1:1] = ["-font", FONT]
    res = subprocess.run(cmd, capture_output=True, text=True)
    if res.returncode:
        sys.exit(f"sound_sheet: {' '.join(cmd[:3])} ... failed:\n{res.stderr[-600:]}")


def waveform(src, out, w, h):
    run(audio.tool("ffmpeg"), "-v", "error", "-y", "-i", src, "-lavfi",
        f"showwavespic=s={w}x{h}:split_channels=0:scale=sqrt:colors={WAVE}", "-frames:v", "1", out)
    # on the sheet's paper, with a centre line
    run("convert", out, "-background", BG, "-flatten", "-fill", "none", "-stroke", "#cfc3b8",
        "-draw", f"line 0,{h // 2} {w},{h // 2}", out)


def spectrogram(wav, out, w, h):
    """sox's spectrogram of a mono WAV, 0 to 12 kHz, 80 dB range."""
    run(audio.tool("sox"), wav, "-n", "rate", "24k", "spectrogram", "-x", w, "-y", h,
        "-z", "80", "-r", "-o", out)
    run("convert", out, "-resize", f"{w}x{h}!", out)


def mark_sections(img, sections, seconds, w):
    draws = []
    for s in sections:
        x = round(s["start"] / seconds * w)
        draws += ["-stroke", MARK, "-draw", f"line {x},0 {x},2000", "-stroke", "none",
                  "-fill", MARK, "-annotate", f"+{x + 4}+14", s["name"]]
    run("convert", img, "-pointsize", "13", *draws, img)


def labelled(img, text, out):
    run("convert", img, "-background", BG, "-fill", INK, "-pointsize", "15", "-gravity", "northwest",
        "-splice", "0x24", "-annotate", "+6+4", text, "-bordercolor", BG, "-border", "8", out)


def stack(images, out, gap=4):
    run("convert", "-background", BG, *images, "-gravity", "north", "-splice", f"0x{gap}", "-gravity", "west",
        "-append", out)


def figure_text(f):
    text = f"{f['file']}   {f['seconds']:.2f} s   {f['lufs']:.1f} LUFS   true peak {f['true_peak_dbtp']:.1f} dBTP"
    if "bass_share" in f:
        text += f"   below {audio.BASS_BELOW_HZ} Hz {100 * f['bass_share']:.2f} %"
    if "seam_prediction_ratio" in f:
        text += (f"   seam: prediction {f['seam_prediction_ratio']:.2f}x, step {f['seam_step_ratio']:.2f}x, "
                 f"level {f['seam_level_db']:.1f} dB")
    return text


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.split("\n\n")[1])
    build = Path(sys.argv[1])
    snd, work, out = build / "assets" / "sound", build / "assets" / "sound-work", build / "contact" / "sound.png"
    if not snd.is_dir():
        sys.exit(f"sound_sheet: no built sounds in {snd} (build the game first)")
    out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        figs = tmp / "figures.json"
        subprocess.run([sys.executable, Path(__file__).with_name("check_sounds.py"), snd, "--json", figs],
                       capture_output=True)
        figures = {Path(f["file"]).stem: f for f in json.loads(figs.read_text())}
        rows = []
        for name in audio.MUSIC_SECONDS:
            f = figures.get(name)
            if not f:
                continue
            src = snd / f"{name}.mp3"
            wav = tmp / f"{name}.wav"
            pcm = audio.decode(src)
            audio.write_wav(wav, audio.decode(src, channels=1), channels=1)
            wave, spectro = tmp / f"{name}_wave.png", tmp / f"{name}_spec.png"
            waveform(src, wave, MUSIC_W, 120)
            spectrogram(wav, spectro, MUSIC_W, 200)
            info = work / f"{name}.json"
            if info.exists():
                sections = json.loads(info.read_text())["sections"]
                for img in (wave, spectro):
                    mark_sections(img, sections, f["seconds"], MUSIC_W)
            # the seam: the last and the first milliseconds, end flowing into start
            k = round(SEAM_MS / 1000 * audio.RATE) * audio.CHANNELS
            seam_wav, seam_png = tmp / f"{name}_seam.wav", tmp / f"{name}_seam.png"
            audio.write_wav(seam_wav, pcm[-k:] + pcm[:k])
            waveform(seam_wav, seam_png, 600, 120)
            run("convert", seam_png, "-stroke", MARK, "-draw", "line 300,0 300,120", "-stroke", "none",
                "-fill", MARK, "-pointsize", "13", "-annotate", "+6+14", f"last {SEAM_MS} ms",
                "-annotate", "+306+14", f"first {SEAM_MS} ms", seam_png)
            body = tmp / f"{name}_body.png"
            stack([wave, spectro, seam_png], body)
            row = tmp / f"{name}_row.png"
            labelled(body, figure_text(f), row)
            rows.append(row)
        cells = []
        for file in (f for n in audio.EFFECTS for f in audio.variant_files(n)):
            name = file[:-len(".ogg")]
            f = figures.get(name)
            if not f:
                continue
            src = snd / file
            wav = tmp / f"{name}.wav"
            audio.write_wav(wav, audio.decode(src, channels=1), channels=1)
            wave, spectro, body = tmp / f"{name}_wave.png", tmp / f"{name}_spec.png", tmp / f"{name}_body.png"
            waveform(src, wave, EFFECT_W, 90)
            spectrogram(wav, spectro, EFFECT_W, 140)
            stack([wave, spectro], body)
            cell = tmp / f"{name}_cell.png"
            labelled(body, f"{f['file']}  {f['seconds']:.2f} s  {f['lufs']:.1f} LUFS (mix {f['target_lufs']:.0f})  "
                           f"{f['true_peak_dbtp']:.1f} dBTP", cell)
            cells.append(cell)
        if cells:
            grid = tmp / "effects.png"
            run("montage", "-background", BG, *cells, "-tile", "3x", "-geometry", "+0+0", grid)
            rows.append(grid)
        title = (f"sounds: music at {audio.TARGET_LUFS} LUFS, peaks below {audio.PEAK_LIMIT} dBTP; effects at their "
                 f"levels in the mix, peaks at most {audio.EFFECT_PEAK_LIMIT} dBTP; spectrograms 0-12 kHz; "
                 "waveforms on a square-root scale")
        run("convert", "-background", BG, *rows, "-append", "-gravity", "northwest", "-splice", "0x30",
            "-fill", INK, "-pointsize", "17", "-annotate", "+10+6", title, out)
    print(f"sound_sheet: wrote {out}")


if __name__ == "__main__":
    main()
