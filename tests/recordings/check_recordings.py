#!/usr/bin/env python3
"""Checks the committed recordings with nothing but the standard library.

    check_recordings.py WAVE_DIR RC_FILE   every recording the clock carries
    check_recordings.py --self-test WAVE_DIR
                                           broken copies of a good recording
                                           must each be rejected
"""

import math
import os
import re
import struct
import sys
import tempfile
import wave
from dataclasses import dataclass


@dataclass(frozen=True)
class Kind:
    rate: int
    shortest_s: float
    longest_s: float
    # Longest stretch at either end that stays within dither of silence.
    lead_s: float
    tail_s: float


# A fragment must start at once and stop at once so a phrase flows; the
# shortest, よ, lasts a little under 0.2 s.
SPEECH = Kind(22050, 0.15, 1.0, 0.020, 0.040)

SPEECH_NAMES = (
    ["wclkam", "wclkpm"]
    + [f"wclk{h:02d}h" for h in range(13)]
    + [f"wclk{m:02d}m" for m in range(10)]
    + [f"wclk{t}0" for t in range(1, 6)]
    + [f"wclk{t}0m" for t in range(1, 6)]
    + ["wclk_desu", "wclk_yo"]
)

# The signals decay, so a quiet end is part of them; WPIPIPI ends in a pause
# that keeps repeated runs apart.
SIGNALS = {
    "wpretime": Kind(22050, 1.3, 1.7, 0.020, 0.250),
    "wallclock": Kind(11025, 1.0, 1.4, 0.020, 0.200),
    "wkinkon": Kind(11025, 2.1, 2.7, 0.020, 0.300),
    "wpipipi": Kind(11025, 0.4, 0.6, 0.020, 0.150),
}

EXPECTED = {**{name: SPEECH for name in SPEECH_NAMES}, **SIGNALS}

MIDPOINT = 128
# TPDF dither moves silence by at most one step; two steps is sound.
SOUND_STEP = 2
LEVEL_TOLERANCE_DB = 1.0
# A fragment's ends are faded to silence, so that no join clicks.
EDGE_STEPS = 2
PHRASE_1347 = ["wpretime", "wclkpm", "wclk01h", "wclk40", "wclk07m", "wclk_desu"]


class Fault(Exception):
    pass


@dataclass
class Recording:
    rate: int
    samples: bytes

    @property
    def seconds(self):
        return len(self.samples) / self.rate


def riff_chunks(data):
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise Fault("not a RIFF WAVE file")
    (riff_size,) = struct.unpack_from("<I", data, 4)
    if riff_size + 8 != len(data):
        raise Fault(f"RIFF size {riff_size} does not match file size {len(data)}")
    chunks, pos = {}, 12
    while pos + 8 <= len(data):
        tag, size = struct.unpack_from("<4sI", data, pos)
        chunks.setdefault(tag, data[pos + 8:pos + 8 + size])
        pos += 8 + size + (size & 1)
    return chunks


def read_recording(path):
    """The file as 8-bit mono PCM, or Fault saying why it is not."""
    with open(path, "rb") as f:
        data = f.read()
    chunks = riff_chunks(data)
    if b"fmt " not in chunks or b"data" not in chunks:
        raise Fault("fmt or data chunk missing")
    tag, channels, rate, byte_rate, align, bits = struct.unpack_from(
        "<HHIIHH", chunks[b"fmt "])
    if tag != 1:
        raise Fault(f"format tag {tag}, not plain PCM (1)")
    if (channels, bits, align, byte_rate) != (1, 8, 1, rate):
        raise Fault(f"{channels} channel(s), {bits} bits, block {align}, "
                    f"{byte_rate} bytes/s: not 8-bit mono")
    # The standard reader must agree with the chunks found by hand.
    with wave.open(path) as w:
        samples = w.readframes(w.getnframes())
        if (w.getframerate(), w.getnchannels(), w.getsampwidth()) != (rate, 1, 1):
            raise Fault("the wave module reads other parameters")
    if samples != chunks[b"data"]:
        raise Fault("the wave module reads other samples")
    return Recording(rate, samples)


def silent_edges(samples):
    """Lengths, in samples, of the quiet stretches at the start and the end."""
    sound = [i for i, s in enumerate(samples) if abs(s - MIDPOINT) >= SOUND_STEP]
    if not sound:
        return len(samples), len(samples)
    return sound[0], len(samples) - 1 - sound[-1]


def active_level_db(rec):
    """RMS in dBFS over the 20 ms frames within 15 dB of the loudest."""
    x = [s - MIDPOINT for s in rec.samples]
    step = int(0.020 * rec.rate)
    frames = [math.sqrt(sum(v * v for v in x[i:i + step]) / step)
              for i in range(0, len(x) - step + 1, step // 2)]
    floor = max(frames) * 10 ** (-15 / 20)
    loud = [f for f in frames if f >= floor]
    return 20 * math.log10(math.sqrt(sum(f * f for f in loud) / len(loud)) / 128)


def problems_of(rec, kind):
    found = []
    if rec.rate != kind.rate:
        found.append(f"{rec.rate} Hz, expected {kind.rate}")
    if not kind.shortest_s <= rec.seconds <= kind.longest_s:
        found.append(f"{rec.seconds:.3f} s, expected "
                     f"{kind.shortest_s}..{kind.longest_s} s")
    lead, tail = silent_edges(rec.samples)
    if lead > kind.lead_s * rec.rate:
        found.append(f"{lead / rec.rate * 1000:.0f} ms of silence at the start")
    if tail > kind.tail_s * rec.rate:
        found.append(f"{tail / rec.rate * 1000:.0f} ms of silence at the end")
    if min(rec.samples) == 0 or max(rec.samples) == 255:
        found.append("clipped")
    if kind is SPEECH and rec.samples:
        for end, sample in (("starts", rec.samples[0]), ("ends", rec.samples[-1])):
            if abs(sample - MIDPOINT) > EDGE_STEPS:
                found.append(f"{end} {sample - MIDPOINT:+d} steps off silence: a click")
    return found


def check_file(path, kind):
    try:
        return problems_of(read_recording(path), kind)
    except (Fault, wave.Error, EOFError, struct.error) as e:
        return [str(e)]


def rc_wave_files(rc_path):
    """WAVE resources of the resource script: name in lower case -> file."""
    with open(rc_path, encoding="utf-8") as f:
        found = re.findall(r'^\s*(\w+)\s+WAVE\s+"([^"]+)"', f.read(), re.M)
    return {name.lower(): file for name, file in found}


def check_files(wave_dir):
    """Each expected file on its own; gives the failures and the good ones."""
    failures, recordings = [], {}
    for name, kind in EXPECTED.items():
        path = os.path.join(wave_dir, name + ".wav")
        if not os.path.isfile(path):
            failures.append(f"{name}: missing")
            continue
        problems = check_file(path, kind)
        failures += [f"{name}: {problem}" for problem in problems]
        if not problems:
            recordings[name] = read_recording(path)
    return failures, recordings


def check_resource_script(rc_path):
    listed = rc_wave_files(rc_path)
    return [f"{name}: not a WAVE resource \"wave/{name}.wav\" in "
            f"{os.path.basename(rc_path)}"
            for name in EXPECTED if listed.get(name) != f"wave/{name}.wav"]


def check_duplicates(recordings):
    # A fragment copied over another is well formed, but says the wrong thing.
    failures, seen = [], {}
    for name, rec in recordings.items():
        if rec.samples in seen:
            failures.append(f"{name}: the same samples as {seen[rec.samples]}")
        seen.setdefault(rec.samples, name)
    return failures


def check_speech_levels(recordings):
    levels = {n: active_level_db(r) for n, r in recordings.items()
              if n in SPEECH_NAMES}
    if not levels:
        return []
    middle = sorted(levels.values())[len(levels) // 2]
    return [f"{name}: level {level:.1f} dBFS, the others {middle:.1f}"
            for name, level in levels.items()
            if abs(level - middle) > LEVEL_TOLERANCE_DB]


def check_phrase(recordings):
    if not all(n in recordings for n in PHRASE_1347):
        return []  # the missing or broken fragment is reported already
    total = sum(recordings[n].seconds for n in PHRASE_1347)
    if 2.8 <= total <= 4.5:
        return []
    return [f"13:47 lasts {total:.2f} s, expected 2.8..4.5 s"]


def check_directory(wave_dir, rc_path):
    failures, recordings = check_files(wave_dir)
    return (failures + check_resource_script(rc_path)
            + check_duplicates(recordings) + check_speech_levels(recordings)
            + check_phrase(recordings))


def write_wav(path, rate, samples, channels=1, width=1):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        w.writeframes(samples)


def extensible(path, rec):
    """The same samples under a WAVE_FORMAT_EXTENSIBLE header."""
    sub = struct.pack("<HHI", 8, 0, 4) + bytes.fromhex(
        "0100000000001000800000aa00389b71")
    fmt = struct.pack("<HHIIHHH", 0xFFFE, 1, rec.rate, rec.rate, 1, 8, len(sub)) + sub
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"data" + struct.pack("<I", len(rec.samples)) + rec.samples)
    if len(rec.samples) & 1:
        body += b"\0"
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def self_test(wave_dir):
    """Each broken copy of a good fragment must be caught, the copy itself not."""
    good = read_recording(os.path.join(wave_dir, "wclk01h.wav"))
    quiet = bytes([MIDPOINT]) * int(0.2 * good.rate)
    wide = b"".join(struct.pack("<h", (s - MIDPOINT) << 8) for s in good.samples)
    whole = open(os.path.join(wave_dir, "wclk01h.wav"), "rb").read()
    louder = bytes(min(255, max(0, MIDPOINT + 3 * (s - MIDPOINT)))
                   for s in good.samples)
    # Turned round at its loudest sample: both ends cut mid-word, unfaded.
    loudest = max(range(len(good.samples)), key=lambda i: abs(good.samples[i] - MIDPOINT))
    # label: how to spoil the copy, what the check must say about it
    cases = {
        "unchanged": (lambda p: write_wav(p, good.rate, good.samples), None),
        "silence before": (lambda p: write_wav(p, good.rate, quiet + good.samples),
                           "silence at the start"),
        "silence after": (lambda p: write_wav(p, good.rate, good.samples + quiet),
                          "silence at the end"),
        "16-bit": (lambda p: write_wav(p, good.rate, wide, width=2),
                   "not 8-bit mono"),
        "stereo": (lambda p: write_wav(p, good.rate, bytes(
            b for s in good.samples for b in (s, s)), channels=2), "not 8-bit mono"),
        "11025 Hz": (lambda p: write_wav(p, 11025, good.samples), "expected 22050"),
        "too long": (lambda p: write_wav(
            p, good.rate, good.samples * (int(SPEECH.longest_s / good.seconds) + 1)),
            f"expected {SPEECH.shortest_s}..{SPEECH.longest_s} s"),
        "extensible header": (lambda p: extensible(p, good), "not plain PCM"),
        "truncated": (lambda p: open(p, "wb").write(whole[:-100]), "RIFF size"),
        "clipped": (lambda p: write_wav(p, good.rate, louder), "clipped"),
        "cut without fades": (lambda p: write_wav(
            p, good.rate, good.samples[loudest:] + good.samples[:loudest]), "a click"),
    }
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for label, (make, expected) in cases.items():
            path = os.path.join(tmp, "case.wav")
            make(path)
            found = check_file(path, SPEECH)
            if expected is None and found:
                failures.append(f"{label}: a good copy was rejected: {found}")
            elif expected and not any(expected in f for f in found):
                failures.append(f"{label}: expected {expected!r}, got {found}")
    return failures


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--self-test":
        failures = self_test(sys.argv[2])
    elif len(sys.argv) == 3:
        failures = check_directory(sys.argv[1], sys.argv[2])
    else:
        raise SystemExit(__doc__)
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
