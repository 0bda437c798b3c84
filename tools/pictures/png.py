"""A minimal PNG writer (8 bits a channel, RGB or RGBA, no interlace, no
filtering), for previews and for the desktop's icons. Nothing in it depends
on the time or the zlib version's defaults beyond the level, so the same
pixels give the same bytes."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


_COLOUR_TYPE = {3: 2, 4: 6}  # channels a pixel -> PNG colour type (RGB, RGBA)


def png_file(rows):
    """rows: a list of equal-length lists of (red, green, blue) or of
    (red, green, blue, alpha)."""
    width, height = len(rows[0]), len(rows)
    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, _COLOUR_TYPE[len(rows[0][0])], 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))
