#!/usr/bin/env python3
"""Checks that a WAV file holds exactly the named recordings, sample for
sample, one after the other (a raw capture may end in silence).

usage: phrase.py OUT.wav RES_WAVE_DIR NAME...        (OUT.wav a RIFF file)
       phrase.py --raw OUT.raw RES_WAVE_DIR NAME...  (raw, as an ALSA device
           is given 8-bit sound: signed 16-bit in this machine's byte order)
"""
import array
import sys
import wave


def samples(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 1 or w.getnchannels() != 1:
            sys.exit(f"{path}: not 8-bit mono")
        return w.getframerate(), w.readframes(w.getnframes())


def main(argv):
    raw = argv[1] == "--raw"
    if raw:
        argv = argv[1:]
    out, wave_dir, names = argv[1], argv[2], argv[3:]
    expected = b"".join(samples(f"{wave_dir}/{n.lower()}.wav")[1] for n in names)
    if raw:
        expected = array.array("h", ((x - 128) * 256 for x in expected)).tobytes()
        got = open(out, "rb").read()
        # A stream kept open after its last sound is topped up with silence.
        tail = got[len(expected):]
        if tail.strip(b"\x00"):
            sys.exit(f"{out}: {len(tail)} bytes after the phrase are not silence")
        got = got[:len(expected)]
    else:
        rate, got = samples(out)
        if rate != 22050:
            sys.exit(f"{out}: rate {rate}, not 22050")
    width = 2 if raw else 1  # bytes a sample
    if got != expected:
        first = next((i for i, (a, b) in enumerate(zip(got, expected)) if a != b), min(len(got), len(expected)))
        sys.exit(f"{out}: {len(got) // width} samples, expected {len(expected) // width}; "
                 f"first difference at {first // width}")
    print(f"{out}: {len(got) // width} samples, exactly the phrase")


main(sys.argv)
