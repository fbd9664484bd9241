"""Shared pieces of the sound build: the mastering targets, WAV files of 32-bit float samples,
and loudness measurement with ffmpeg's EBU R128 meter. Standard library only (plus the ffmpeg
and fluidsynth programs)."""
import json
import re
import shutil
import struct
import subprocess
import sys
from array import array
from pathlib import Path

RATE = 44100
CHANNELS = 2
# The music is mastered to one integrated loudness (EBU R128, LUFS) with true peaks below
# PEAK_LIMIT; the build aims a little lower so the lossy encoder's overshoot still leaves the
# shipped files below the limit.
TARGET_LUFS = -18.0
LUFS_TOLERANCE = 1.0
PEAK_LIMIT = -1.0  # dBTP, shipped music
PEAK_AIM = -2.0    # dBTP, what the build leaves before encoding
# Effects shorter than one 400 ms loudness block are measured padded with silence to one block,
# so their loudness is that of the one block a listener hears them in.
MIN_MEASURE_SECONDS = 0.4
# Durations of the shipped tracks, in seconds.
MUSIC_SECONDS = {"bgm1": (180.0, 240.0), "bgm2": (20.0, 40.0)}
EFFECTS = ["ClickSE", "kira2SE", "upSE", "henSE", "Aura", "Noise"]
EFFECT_SECONDS = (0.03, 3.0)
# The mix: each effect's loudness relative to the music's, in LU. A button's click and the
# sparkle that repeats up to five times a second in fever sit well under the music; the
# moments of the story (level-up, transformation, glow) come through it.
EFFECT_LEVELS = {"ClickSE": -8.0, "kira2SE": -7.0, "upSE": -2.0, "henSE": -2.0, "Aura": -4.0, "Noise": -10.0}
EFFECT_PEAK_LIMIT = -3.0  # dBTP, shipped effects
EFFECT_PEAK_AIM = -4.0
# kira2SE is heard many times in a row: it has this many variants, played in turn
# (kira2SE.ogg, kira2SE.2.ogg, ...).
VARIANTS = {"kira2SE": 4}
# Phone speakers play little below 100 Hz: the music is high-passed, and what is left below
# 60 Hz must stay under this share of its power.
MUSIC_HIGHPASS_HZ = 90
BASS_BELOW_HZ = 60
BASS_MAX_SHARE = 0.01


def effect_lufs(name):
    return TARGET_LUFS + EFFECT_LEVELS[name]


def variant_files(name, ext=".ogg"):
    """The shipped files of one effect: NAME.ogg, then NAME.2.ogg ... for its variants."""
    return [f"{name}{ext}"] + [f"{name}.{k}{ext}" for k in range(2, VARIANTS.get(name, 1) + 1)]


def tool(name):
    path = shutil.which(name)
    if not path:
        sys.exit(f"sound: the program {name} is needed (scripts/deps.sh installs it)")
    return path


def read_wav(path):
    """Reads a PCM (16/24/32-bit) or float WAV -> (rate, channels, array('f') interleaved)."""
    data = Path(path).read_bytes()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            tag, ch, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            if tag == 0xFFFE:
                tag = struct.unpack("<H", body[24:26])[0]
            fmt = (tag, ch, rate, bits)
        elif cid == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None:
        raise ValueError(f"{path}: no fmt or data chunk")
    tag, ch, rate, bits = fmt
    out = array("f")
    if tag == 3 and bits == 32:
        out.frombytes(samples[:len(samples) // 4 * 4])
    elif tag == 1 and bits == 16:
        ints = array("h")
        ints.frombytes(samples[:len(samples) // 2 * 2])
        out = array("f", (v / 32768.0 for v in ints))
    elif tag == 1 and bits == 32:
        ints = array("i")
        ints.frombytes(samples[:len(samples) // 4 * 4])
        out = array("f", (v / 2147483648.0 for v in ints))
    else:
        raise ValueError(f"{path}: WAV format {tag}/{bits} bits is not read here")
    if sys.byteorder != "little":
        out.byteswap()
    return rate, ch, out


def write_wav(path, samples, rate=RATE, channels=CHANNELS):
    """Writes interleaved float samples (array('f') or list) as a 32-bit float WAV."""
    buf = samples if isinstance(samples, array) else array("f", samples)
    if sys.byteorder != "little":
        buf = array("f", buf)
        buf.byteswap()
    body = buf.tobytes()
    fmt = struct.pack("<HHIIHH", 3, channels, rate, rate * channels * 4, channels * 4, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + 12 + 8 + len(body)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"fact" + struct.pack("<II", 4, len(buf) // channels))
        f.write(b"data" + struct.pack("<I", len(body)) + body)


def decode(path, rate=RATE, channels=CHANNELS):
    """Decodes any file ffmpeg reads (mp3, ogg, wav) to interleaved float samples."""
    out = subprocess.run([tool("ffmpeg"), "-v", "error", "-i", str(path), "-f", "f32le", "-ac", str(channels),
                          "-ar", str(rate), "-"], check=True, capture_output=True).stdout
    buf = array("f")
    buf.frombytes(out)
    if sys.byteorder != "little":
        buf.byteswap()
    return buf


def loudness(path, seconds=None):
    """Integrated loudness (LUFS) and true peak (dBTP) of a file, by ffmpeg's ebur128 meter.
    A file shorter than one loudness block is measured padded with silence to one block."""
    chain = "ebur128=peak=true"
    if seconds is not None and seconds < MIN_MEASURE_SECONDS:
        chain = f"apad=whole_dur={MIN_MEASURE_SECONDS}," + chain
    res = subprocess.run([tool("ffmpeg"), "-hide_banner", "-nostats", "-i", str(path), "-af", chain,
                          "-f", "null", "-"], capture_output=True, text=True)
    text = res.stderr
    summary = text[text.rfind("Summary:"):]
    i = re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary)
    p = re.search(r"True peak:\s+Peak:\s+(-?[\d.]+|-inf) dBFS", summary)
    if res.returncode or not i or not p:
        raise RuntimeError(f"loudness of {path}: ffmpeg said\n{text[-800:]}")
    return float(i.group(1)), float(p.group(1))


def encode(src, dst, extra_filter=None):
    """Encodes a mastered WAV to the shipped format chosen by dst's extension."""
    codec = {".mp3": ["-c:a", "libmp3lame", "-b:a", "160k"],
             ".ogg": ["-c:a", "libvorbis", "-q:a", "6"]}[Path(dst).suffix]
    af = ["-af", extra_filter] if extra_filter else []
    subprocess.run([tool("ffmpeg"), "-v", "error", "-y", "-i", str(src), *af, "-ar", str(RATE),
                    "-ac", str(CHANNELS), *codec, "-map_metadata", "-1", "-fflags", "+bitexact", str(dst)],
                   check=True)  # bitexact: the same sources give the same bytes (no random stream serial)


# A loop's MP3 starts with the end of the loop before it and ends with its own beginning, as
# much as the encoder needs around the first and last frames to code them as well as any other
# (without it the wrap is the file's noisiest moment); the header's encoder delay and padding
# tell every decoder (ffmpeg, SDL_mixer) to skip both.
LOOP_LEAD_IN = 2304  # frames: two MP3 frames, at each end


def crc16(data):
    """CRC-16 of the MP3 Info tag (reflected polynomial 0x8005, from 0)."""
    c = 0
    for byte in data:
        c ^= byte
        for _ in range(8):
            c = (c >> 1) ^ 0xA001 if c & 1 else c >> 1
    return c


def add_mp3_delay(path, frames):
    """Adds `frames` to the encoder delay and to the padding in an MP3's Info tag (and fixes
    the tag's CRC), so decoders skip that much more of its beginning and of its end."""
    data = bytearray(Path(path).read_bytes())
    at = data.find(b"Info", 0, 4096)
    if at < 0:
        at = data.find(b"Xing", 0, 4096)
    start = at
    while start > 0 and not (data[start] == 0xFF and data[start + 1] & 0xE0 == 0xE0):
        start -= 1
    if at < 0 or start <= 0 or data[at + 7] != 0x0F or start + 192 > len(data):
        raise RuntimeError(f"{path}: no Info tag with every field where the encoder puts it")
    if crc16(data[start:start + 190]) != int.from_bytes(data[start + 190:start + 192], "big"):
        raise RuntimeError(f"{path}: the Info tag's CRC does not match; not patching it")
    tag = at + 120  # 'Info', flags, frames, bytes, 100-byte table, quality
    v = int.from_bytes(data[tag + 21:tag + 24], "big")
    delay, pad = v >> 12, v & 4095
    if max(delay, pad) + frames > 4095:
        raise RuntimeError(f"{path}: a delay or padding of {max(delay, pad) + frames} does not fit the tag")
    data[tag + 21:tag + 24] = (((delay + frames) << 12) | (pad + frames)).to_bytes(3, "big")
    data[start + 190:start + 192] = crc16(data[start:start + 190]).to_bytes(2, "big")
    Path(path).write_bytes(bytes(data))


def encode_loop(src, dst, extra_filter=None):
    """Encodes a mastered loop: as encode(), and for an MP3 with the loop's own end before its
    first sample and its own beginning after its last (LOOP_LEAD_IN frames each, skipped by
    decoders through the encoder delay and padding)."""
    if Path(dst).suffix != ".mp3":
        return encode(src, dst, extra_filter)
    import tempfile
    rate, ch, pcm = read_wav(src)
    with tempfile.TemporaryDirectory() as tmp:
        lead = Path(tmp) / "lead_in.wav"
        write_wav(lead, pcm[-LOOP_LEAD_IN * ch:] + pcm + pcm[:LOOP_LEAD_IN * ch], rate, ch)
        encode(lead, dst, extra_filter)
    add_mp3_delay(dst, LOOP_LEAD_IN)


def db(x):
    import math
    return 20 * math.log10(max(x, 1e-12))


def write_json(path, obj):
    Path(path).write_text(json.dumps(obj, indent=1, ensure_ascii=False) + "\n")


def inputs_digest(*paths, extra=""):
    """Digest of the inputs of one built sound: file contents (the soundfont by name, size and
    time, it is large) and any extra text."""
    import hashlib
    import os
    h = hashlib.sha256(extra.encode())
    for p in paths:
        p = Path(p)
        if p.suffix in (".sf2", ".sf3"):
            st = os.stat(p)
            h.update(f"{p.resolve()}:{st.st_size}:{st.st_mtime_ns}".encode())
        else:
            h.update(p.read_bytes())
    return h.hexdigest()


def already_built(out, stamp, digest):
    """True (and out is touched, for the build tool) when out was built from these inputs."""
    out, stamp = Path(out), Path(stamp)
    if out.exists() and stamp.exists() and stamp.read_text().strip() == digest:
        out.touch()
        return True
    return False
