#!/usr/bin/env python3
"""Writes the seed corpus: small WAVE files of every accepted shape and a
few damaged ones, for the fuzzer to start from."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
PCM_GUID = bytes([0x01, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])


def chunk(tag, body, stated=None):
    size = len(body) if stated is None else stated
    pad = b"\0" if len(body) % 2 else b""
    return tag + struct.pack("<I", size) + body + pad


def fmt(channels, rate, bits, tag=1):
    block = channels * bits // 8
    return struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)


def riff(chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def samples(n):
    return bytes((i * 37 + 11) & 0xFF for i in range(n))


SEEDS = {
    "mono8.wav": riff([chunk(b"fmt ", fmt(1, 22050, 8)), chunk(b"data", samples(63))]),
    "stereo16.wav": riff([chunk(b"fmt ", fmt(2, 44100, 16)), chunk(b"data", samples(64))]),
    "extensible.wav": riff([chunk(b"fmt ", fmt(2, 48000, 16, 0xFFFE) + struct.pack("<HHI", 22, 16, 3) + PCM_GUID),
                            chunk(b"data", samples(32))]),
    "data_first_odd_list.wav": riff([chunk(b"LIST", b"INFOabc"), chunk(b"data", samples(9)),
                                     chunk(b"fmt ", fmt(1, 11025, 8))]),
    "data_past_end.wav": riff([chunk(b"fmt ", fmt(1, 8000, 16)), chunk(b"data", samples(20), 0xFFFFFFFF)]),
    "adpcm.wav": riff([chunk(b"fmt ", fmt(1, 22050, 4, 2)), chunk(b"data", samples(16))]),
    "truncated_fmt.wav": riff([chunk(b"fmt ", fmt(1, 22050, 8))])[:30],
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
