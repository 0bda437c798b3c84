"""Writers for 16-colour Windows bitmaps (.bmp) and icons (.ico).

Both store the same device-independent bitmap: a BITMAPINFOHEADER, the
sixteen-entry palette, then 4-bit pixels bottom-up, each row padded to four
bytes. An icon adds the AND mask (1 bit a pixel, 1 = transparent) after the
pixels and doubles the header's height to cover both.
"""

import struct

import vga

_INFO_HEADER_SIZE = 40
_FILE_HEADER_SIZE = 14
_ICON_DIR_SIZE = 6
_ICON_ENTRY_SIZE = 16


def _padded(row):
    return row + b"\0" * (-len(row) % 4)


def _nibble_rows(indices):
    """4-bit rows, bottom row first, left pixel in the high nibble."""
    rows = []
    for row in reversed(indices):
        cells = list(row) + [0] * (len(row) % 2)
        packed = bytes((cells[i] << 4) | cells[i + 1] for i in range(0, len(cells), 2))
        rows.append(_padded(packed))
    return b"".join(rows)


def _bit_rows(bits):
    """1-bit rows, bottom row first, left pixel in the highest bit."""
    rows = []
    for row in reversed(bits):
        packed = bytearray((len(row) + 7) // 8)
        for x, bit in enumerate(row):
            if bit:
                packed[x // 8] |= 0x80 >> (x % 8)
        rows.append(_padded(bytes(packed)))
    return b"".join(rows)


def _palette():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in vga.RGB)


def _info_header(width, height, image_size):
    # biClrUsed 0: the palette holds all 2^4 colours.
    return struct.pack("<IiiHHIIiiII", _INFO_HEADER_SIZE, width, height, 1, 4, 0,
                       image_size, 0, 0, 0, 0)


def bitmap_file(indices):
    """A .bmp file of the palette indices (a list of equal-length rows)."""
    width, height = len(indices[0]), len(indices)
    pixels = _nibble_rows(indices)
    bits_offset = _FILE_HEADER_SIZE + _INFO_HEADER_SIZE + 16 * 4
    file_header = struct.pack("<2sIHHI", b"BM", bits_offset + len(pixels), 0, 0, bits_offset)
    return file_header + _info_header(width, height, len(pixels)) + _palette() + pixels


def icon_file(indices, transparent):
    """A one-image .ico file: palette indices plus a same-sized grid of
    booleans, True where the screen shows through."""
    width, height = len(indices[0]), len(indices)
    if width > 255 or height > 255:
        raise ValueError("an icon is at most 255 pixels on a side")
    # Transparent pixels are black in the colour bitmap, so that the AND-then-XOR
    # drawing leaves the screen there untouched.
    colour = [[0 if clear else index for index, clear in zip(row, mask_row)]
              for row, mask_row in zip(indices, transparent)]
    xor_bits = _nibble_rows(colour)
    and_bits = _bit_rows(transparent)
    image = (_info_header(width, 2 * height, len(xor_bits) + len(and_bits))
             + _palette() + xor_bits + and_bits)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(image),
                        _ICON_DIR_SIZE + _ICON_ENTRY_SIZE)
    return directory + entry + image
