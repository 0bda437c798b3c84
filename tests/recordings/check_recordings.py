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
# shortest, よ, lasts a little under 0.2 s. A word that starts with the
# voiceless stop k (九時, 九分) keeps the stop's closure, which is silent for
# up to about 90 ms: cut off, it would follow the word before too soon.
SPEECH = Kind(22050, 0.15, 1.0, 0.020, 0.040)
SPEECH_AFTER_CLOSURE = Kind(22050, 0.15, 1.0, 0.100, 0.040)
CLOSURE_FIRST = ("wclk09h", "wclk09m")

SPEECH_NAMES = (
    ["wclkam", "wclkpm"]
    + [f"wclk{h:02d}h" for h in range(13)]
    + [f"wclk{m:02d}m" for m in range(10)]
    + [f"wclk{t}0" for t in range(1, 6)]
    + [f"wclk{t}0m" for t in range(1, 6)]
    + ["wclk_desu", "wclk_yo"]
)

# The signals decay, so a quiet end is part of them (WKINKON's last 0.4 s
# fade out, and at the voice's loudness most of that fade lies under one
# 8-bit step); WPIPIPI ends in a pause that keeps repeated runs apart.
SIGNALS = {
    "wpretime": Kind(22050, 1.3, 1.7, 0.020, 0.250),
    "wallclock": Kind(11025, 1.0, 1.4, 0.020, 0.200),
    "wkinkon": Kind(11025, 2.1, 2.7, 0.020, 0.400),
    "wpipipi": Kind(11025, 0.4, 0.6, 0.020, 0.150),
}

EXPECTED = {**{name: SPEECH_AFTER_CLOSURE if name in CLOSURE_FIRST else SPEECH
               for name in SPEECH_NAMES}, **SIGNALS}

MIDPOINT = 128
# TPDF dither moves silence by at most one step; two steps is sound.
SOUND_STEP = 2
LEVEL_TOLERANCE_DB = 1.0
LOUDNESS_TOLERANCE_LU = 2.0
# The minute counts end a time said with no ending: from within 10 dB of
# their loud level they take this long at least to fall silent. An hour
# ends one only at minute 0, and is cut loud for the minutes that mostly
# follow it; the clock fades it out itself when nothing does.
MAY_END_A_TIME = [f"wclk{m:02d}m" for m in range(1, 10)] + [f"wclk{t}0m" for t in range(1, 6)]
FALL_FROM_DB = -10.0
SHORTEST_FALL_S = 0.005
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


def biquad(x, b, a):
    """x filtered by b0 + b1 z^-1 + b2 z^-2 over 1 + a1 z^-1 + a2 z^-2."""
    y, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for v in x:
        out = b[0] * v + b[1] * x1 + b[2] * x2 - a[0] * y1 - a[1] * y2
        x2, x1, y2, y1 = x1, v, y1, out
        y.append(out)
    return y


def k_weighted(x, rate):
    """The ear's weighting for loudness: a shelf of +4 dB above about
    1.7 kHz, then a high-pass at about 38 Hz (ITU-R BS.1770)."""
    k = math.tan(math.pi * 1681.974450955533 / rate)
    q = 0.7071752369554196
    vh = 10 ** (3.999843853973347 / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = biquad(x, [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
                       (vh - vb * k / q + k * k) / a0],
                   [2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    k = math.tan(math.pi * 38.13547087602444 / rate)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    return biquad(shelf, [1.0, -2.0, 1.0], [2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])


def loudness_lufs(samples, rate):
    """Integrated loudness of 8-bit samples: 400 ms blocks every 100 ms,
    those under -70 LUFS and then those 10 LU under the rest left out."""
    y = k_weighted([(s - MIDPOINT) / 128 for s in samples], rate)
    block, hop = int(0.4 * rate), int(0.1 * rate)
    powers = [sum(v * v for v in y[i:i + block]) / block
              for i in range(0, max(1, len(y) - block + 1), hop)]
    lufs = lambda p: -0.691 + 10 * math.log10(max(p, 1e-20))
    kept = [p for p in powers if lufs(p) > -70]
    floor = lufs(sum(kept) / len(kept)) - 10
    kept = [p for p in kept if lufs(p) > floor]
    return lufs(sum(kept) / len(kept))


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
    if kind in (SPEECH, SPEECH_AFTER_CLOSURE) and rec.samples:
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


def check_signal_loudness(recordings):
    """Each signal as loud as the voice, so that a volume set for the one
    suits the others: within LOUDNESS_TOLERANCE_LU of the phrase 13:47."""
    voice_names = PHRASE_1347[1:]
    if not all(n in recordings for n in voice_names):
        return []
    voice = loudness_lufs(b"".join(recordings[n].samples for n in voice_names), SPEECH.rate)
    failures = []
    for name in SIGNALS:
        if name not in recordings:
            continue
        level = loudness_lufs(recordings[name].samples, recordings[name].rate)
        if abs(level - voice) > LOUDNESS_TOLERANCE_LU:
            failures.append(f"{name}: {level - voice:+.1f} LU against the voice")
    return failures


def final_fall_s(rec):
    """How long the end takes to fall from within 10 dB of the loud level
    to the last sample, by 1 ms frames."""
    x = [s - MIDPOINT for s in rec.samples]
    step = max(1, rec.rate // 1000)
    floor = 128 * 10 ** ((active_level_db(rec) + FALL_FROM_DB) / 20)
    for frames_back, end in enumerate(range(len(x), step - 1, -step)):
        if math.sqrt(sum(v * v for v in x[end - step:end]) / step) >= floor:
            return frames_back * step / rec.rate
    return len(x) / rec.rate


def check_phrase_ends(recordings):
    """A minute count ends the time when no ending follows: it must fall
    away at its end, not stop while loud."""
    return [f"{name}: stops {final_fall_s(rec) * 1000:.1f} ms after it was loud, "
            f"expected {SHORTEST_FALL_S * 1000:.0f} ms or more"
            for name, rec in recordings.items()
            if name in MAY_END_A_TIME and final_fall_s(rec) < SHORTEST_FALL_S]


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
            + check_signal_loudness(recordings) + check_phrase_ends(recordings)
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


def case_failures(label, found, expected):
    """A self-test case gone wrong: a good copy rejected (EXPECTED None), or
    a spoilt one not rejected for what EXPECTED says."""
    if expected is None and found:
        return [f"{label}: a good copy was rejected: {found}"]
    if expected and not any(expected in f for f in found):
        return [f"{label}: expected {expected!r}, got {found}"]
    return []


def loudness_self_test(wave_dir):
    """The beeps made twice as loud as the voice's must be caught."""
    names = PHRASE_1347[1:] + ["wpipipi"]
    recordings = {n: read_recording(os.path.join(wave_dir, n + ".wav")) for n in names}
    if check_signal_loudness(recordings):
        return [f"loudness: the good recordings were rejected: {check_signal_loudness(recordings)}"]
    beeps = recordings["wpipipi"]
    recordings["wpipipi"] = Recording(beeps.rate, bytes(
        min(254, max(1, MIDPOINT + 2 * (s - MIDPOINT))) for s in beeps.samples))
    if not any("wpipipi" in f and "LU" in f for f in check_signal_loudness(recordings)):
        return ["loudness: beeps 6 dB louder than the voice were not caught"]
    return []


def phrase_end_self_test(wave_dir):
    """A minute count cut off while loud must be caught."""
    good = read_recording(os.path.join(wave_dir, "wclk01m.wav"))
    if check_phrase_ends({"wclk01m": good}):
        return [f"phrase end: the good wclk01m was rejected: {check_phrase_ends({'wclk01m': good})}"]
    # Its last tenth gone, with the 2 ms fade any cut gets.
    kept = [s - MIDPOINT for s in good.samples[:len(good.samples) * 9 // 10]]
    fade = int(0.002 * good.rate)
    for i in range(fade):
        kept[-1 - i] = round(kept[-1 - i] * i / fade)
    cut = Recording(good.rate, bytes(MIDPOINT + v for v in kept))
    if not any("stops" in f for f in check_phrase_ends({"wclk01m": cut})):
        return ["phrase end: wclk01m cut off while loud was not caught"]
    return []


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
    failures = loudness_self_test(wave_dir) + phrase_end_self_test(wave_dir)
    with tempfile.TemporaryDirectory() as tmp:
        for label, (make, expected) in cases.items():
            path = os.path.join(tmp, "case.wav")
            make(path)
            failures += case_failures(label, check_file(path, SPEECH), expected)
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
