#!/usr/bin/env python3
"""Writes the seed corpus of the bitmap and icon parsers: small valid
pictures of every depth and layout, and a few damaged ones. Inputs that
fuzzing once found faults with are kept in the corpus beside these."""
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def info_header(width, height, bpp, colours=0, compression=0, size=40):
    return struct.pack("<IiiHHIIiiII", size, width, height, 1, bpp, compression, 0, 0, 0, colours, 0)


def rows(width, height, bpp, value):
    stride = (width * bpp + 31) // 32 * 4
    out = b""
    for y in range(height):
        row = bytearray(stride)
        for i in range(stride):
            row[i] = (value(y) + i * 37) & 0xFF
        out += bytes(row)
    return out


def palette(n):
    return b"".join(struct.pack("<BBBB", (i * 40) & 255, (i * 90) & 255, (i * 150) & 255, 0) for i in range(n))


def dib(width, height, bpp, top_down=False):
    n = 1 << bpp if bpp <= 8 else 0
    return info_header(width, -height if top_down else height, bpp, n) + palette(n) + rows(width, height, bpp, lambda y: y)


def bitfields32(width, height):
    masks = struct.pack("<III", 0x00FF0000, 0x0000FF00, 0x000000FF)
    return info_header(width, height, 32, compression=3) + masks + rows(width, height, 32, lambda y: y * 3)


def core_header(width, height, bpp):
    n = 1 << bpp
    pal = b"".join(struct.pack("<BBB", i, 255 - i, i * 3 & 255) for i in range(n))
    return struct.pack("<IHHHH", 12, width, height, 1, bpp) + pal + rows(width, height, bpp, lambda y: y)


def bmp_file(d, palette_entries):
    bits_offset = 14 + 40 + 4 * palette_entries
    return struct.pack("<2sIHHI", b"BM", 14 + len(d), 0, 0, bits_offset) + d


def icon_image(size, bpp):
    n = 1 << bpp if bpp <= 8 else 0
    header = info_header(size, size * 2, bpp, n)
    mask = rows(size, size, 1, lambda y: 0xF0 if y % 2 else 0x0F)
    return header + palette(n) + rows(size, size, bpp, lambda y: y * 5) + mask


def icon_file(images, kind=1):
    out = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    for size, bpp, data in images:
        hot_x, hot_y = (1, bpp) if kind == 1 else (size // 2, size // 3)
        out += struct.pack("<BBBBHHII", size, size, 16 if bpp == 4 else 0, 0, hot_x, hot_y, len(data), offset)
        offset += len(data)
    return out + b"".join(d for _, _, d in images)


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {
        "dib1.bin": dib(9, 3, 1),
        "dib4.bin": dib(5, 4, 4),
        "dib8_topdown.bin": dib(4, 3, 8, top_down=True),
        "dib16.bin": dib(3, 2, 16),
        "dib24.bin": dib(3, 3, 24),
        "dib32_bitfields.bin": bitfields32(2, 2),
        "core4.bin": core_header(4, 2, 4),
        "file8.bmp": bmp_file(dib(4, 3, 8), 256),
        "icon.ico": icon_file([(16, 4, icon_image(16, 4)), (32, 4, icon_image(32, 4))]),
        "icon32.ico": icon_file([(8, 32, icon_image(8, 32))]),
        "cursor.cur": icon_file([(16, 1, icon_image(16, 1))], kind=2),
    }
    good = seeds["icon.ico"]
    seeds["icon_truncated.ico"] = good[: len(good) - 70]
    seeds["dib_truncated.bin"] = seeds["dib8_topdown.bin"][:30]
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
