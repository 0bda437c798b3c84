#!/usr/bin/env python3
"""Checks the committed icons and bitmaps with a reader of its own: sizes,
colour depth, the VGA palette, the icons' masks, and that the files are what
the generator makes of the committed sources today."""

import pathlib
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
PICTURES = ROOT / "res" / "pictures"
GENERATOR = ROOT / "tools" / "pictures" / "make-pictures.py"

VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
WHITE, LIGHT_GREY, DARK_GREY, BLACK = 15, 7, 8, 0

FACE_FRAMES = ["nozoicon", "nozoiconl", "nozoicont0", "nozoicont1", "nozoiconw0"]
SPARE_FACES = ["nozoicon1", "nozoiconl1"]
BITMAPS = ["background.bmp", "bkgnd.bmp", "bkgnd1.bmp"]
DESKTOP_ICON_FACE = "nozoicont0"
DESKTOP_ICON_SIZES = [16, 32, 48, 256]
DESKTOP_ICONS = [f"nozos-{size}.png" for size in DESKTOP_ICON_SIZES] + ["nozos.svg"]
ALL_FILES = sorted(BITMAPS + DESKTOP_ICONS + [f"{name}.ico" for name in FACE_FRAMES + SPARE_FACES])


class Dib:
    """A 4-bit device-independent bitmap: palette and top-down rows of indices
    (and, for an icon, top-down rows of mask bits)."""

    def __init__(self, data, offset, icon):
        (size, width, height, planes, bits, compression,
         _, _, _, used, _) = struct.unpack_from("<IiiHHIIiiII", data, offset)
        if size != 40 or planes != 1 or bits != 4 or compression != 0:
            raise ValueError(f"not an uncompressed 4-bit DIB: {size} {planes} {bits} {compression}")
        if used not in (0, 16):
            raise ValueError(f"palette of {used} entries")
        if icon:
            if height % 2:
                raise ValueError("icon height must cover the colour bitmap and the mask")
            height //= 2
        self.width, self.height = width, height
        palette_at = offset + size
        self.palette = [(r, g, b) for b, g, r, _ in
                        struct.iter_unpack("<BBBB", data[palette_at:palette_at + 64])]
        self.bits_at = palette_at + 64
        colour_stride = ((width * 4 + 31) // 32) * 4
        self.rows = self._rows(data, self.bits_at, colour_stride,
                               lambda row, x: (row[x // 2] >> (4 if x % 2 == 0 else 0)) & 15)
        self.end = self.bits_at + colour_stride * height
        self.mask = None
        if icon:
            mask_stride = ((width + 31) // 32) * 4
            self.mask = self._rows(data, self.end, mask_stride,
                                   lambda row, x: (row[x // 8] >> (7 - x % 8)) & 1)
            self.end += mask_stride * height

    def _rows(self, data, at, stride, pixel):
        if at + stride * self.height > len(data):
            raise ValueError("pixel data runs past the end of the file")
        bottom_up = [data[at + y * stride:at + (y + 1) * stride] for y in range(self.height)]
        return [[pixel(row, x) for x in range(self.width)] for row in reversed(bottom_up)]


def read_bmp(path):
    data = path.read_bytes()
    magic, file_size, _, _, bits_offset = struct.unpack_from("<2sIHHI", data, 0)
    if magic != b"BM" or file_size != len(data):
        raise ValueError(f"{path.name}: bad file header")
    dib = Dib(data, 14, icon=False)
    if dib.bits_at != bits_offset or dib.end != len(data):
        raise ValueError(f"{path.name}: pixels not where the header says")
    return dib


def read_ico(path):
    data = path.read_bytes()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if (reserved, kind, count) != (0, 1, 1):
        raise ValueError(f"{path.name}: not a one-image icon file")
    width, height, colours, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6)
    if offset + size != len(data):
        raise ValueError(f"{path.name}: image not where the directory says")
    dib = Dib(data, offset, icon=True)
    if (dib.width, dib.height, colours) != (width, height, 16) or dib.end != len(data):
        raise ValueError(f"{path.name}: directory disagrees with the image")
    return dib


def read_png_rgba(path):
    """Top-down rows of (r, g, b, a) of an 8-bit RGBA PNG without filtering."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path.name}: not a PNG file")
    at, header, pixels = 8, None, b""
    while at < len(data):
        (length,) = struct.unpack_from(">I", data, at)
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if zlib.crc32(kind + body) & 0xFFFFFFFF != struct.unpack_from(">I", data, at + 8 + length)[0]:
            raise ValueError(f"{path.name}: bad CRC in {kind}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            pixels += body
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    if (depth, colour_type, interlace) != (8, 6, 0):
        raise ValueError(f"{path.name}: not 8-bit RGBA: {header}")
    raw, stride = zlib.decompress(pixels), 1 + 4 * width
    rows = []
    for y in range(height):
        line = raw[y * stride:(y + 1) * stride]
        if line[0] != 0:
            raise ValueError(f"{path.name}: row {y} is filtered")
        rows.append([tuple(line[1 + 4 * x:5 + 4 * x]) for x in range(width)])
    return rows


def svg_pixels(path):
    """{(x, y): (r, g, b)} painted by the 1-pixel-high rectangles of the SVG."""
    root = ElementTree.parse(path).getroot()
    painted = {}
    for rect in root.iter("{http://www.w3.org/2000/svg}rect"):
        x, y, width = (int(rect.get(name)) for name in ("x", "y", "width"))
        fill = rect.get("fill")
        colour = tuple(int(fill[i:i + 2], 16) for i in (1, 3, 5))
        for i in range(width):
            painted[(x + i, y)] = colour
    return root.get("viewBox"), painted


def luminance(rgb):
    r, g, b = rgb
    return (0.299 * r + 0.587 * g + 0.114 * b) / 255


def rim(mask):
    """Opaque pixels next to a transparent one or the edge: the outline."""
    height, width = len(mask), len(mask[0])

    def clear(x, y):
        return not (0 <= x < width and 0 <= y < height) or mask[y][x]

    return {(x, y) for y in range(height) for x in range(width) if not mask[y][x]
            and any(clear(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))}


class BitmapTest(unittest.TestCase):
    def test_every_bitmap_is_a_4_bit_vga_picture_of_its_size(self):
        for name, size in [("background.bmp", 36), ("bkgnd.bmp", 8), ("bkgnd1.bmp", 8)]:
            with self.subTest(name):
                dib = read_bmp(PICTURES / name)
                self.assertEqual((dib.width, dib.height), (size, size))
                self.assertEqual(dib.palette, VGA)

    def test_icon_ground_is_light_grey_inside_a_raised_bevel(self):
        rows = read_bmp(PICTURES / "background.bmp").rows
        inside = {rows[y][x] for y in range(2, 34) for x in range(2, 34)}
        self.assertEqual(inside, {LIGHT_GREY})
        for i in range(2, 34):
            with self.subTest(edge_pixel=i):
                self.assertEqual((rows[0][i], rows[i][0], rows[1][i], rows[i][1]), (WHITE,) * 4)
                self.assertIn(rows[34][i], (DARK_GREY, BLACK))
                self.assertIn(rows[i][34], (DARK_GREY, BLACK))
                self.assertIn(rows[35][i], (DARK_GREY, BLACK))
                self.assertIn(rows[i][35], (DARK_GREY, BLACK))

    def test_dialog_patterns_are_light_and_differ(self):
        patterns = [read_bmp(PICTURES / name) for name in ("bkgnd.bmp", "bkgnd1.bmp")]
        for name, dib in zip(("bkgnd.bmp", "bkgnd1.bmp"), patterns):
            with self.subTest(name):
                shades = [luminance(VGA[index]) for row in dib.rows for index in row]
                # Black text must stay readable on every pixel of the pattern.
                self.assertGreaterEqual(min(shades), 0.7)
                self.assertGreater(len(set(shades)), 1, "a pattern, not a plain colour")
        self.assertNotEqual(patterns[0].rows, patterns[1].rows)


class IconTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.icons = {name: read_ico(PICTURES / f"{name}.ico") for name in FACE_FRAMES + SPARE_FACES}

    def test_every_icon_is_32_by_32_in_vga_colours(self):
        for name, dib in self.icons.items():
            with self.subTest(name):
                self.assertEqual((dib.width, dib.height), (32, 32))
                self.assertEqual(dib.palette, VGA)

    def test_round_face_with_clear_corners_and_solid_centre(self):
        for name, dib in self.icons.items():
            with self.subTest(name):
                mask = dib.mask
                for x, y in [(0, 0), (31, 0), (0, 31), (31, 31), (3, 3), (28, 28)]:
                    self.assertEqual(mask[y][x], 1, f"corner ({x}, {y}) must be clear")
                centre = [(x, y) for y in range(32) for x in range(32)
                          if (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 12 ** 2]
                self.assertEqual([p for p in centre if mask[p[1]][p[0]]], [], "centre must be opaque")
                # Where the screen shows through, the colour bitmap must be black,
                # or drawing would tint the ground.
                self.assertEqual({dib.rows[y][x] for y in range(32) for x in range(32)
                                  if mask[y][x]}, {BLACK})

    def test_all_faces_share_one_outline(self):
        model = self.icons["nozoicon"]
        outline = rim(model.mask)
        for name, dib in self.icons.items():
            with self.subTest(name):
                self.assertEqual(dib.mask, model.mask)
                self.assertEqual({(x, y): dib.rows[y][x] for x, y in outline},
                                 {(x, y): model.rows[y][x] for x, y in outline})

    def test_animation_frames_are_all_different_faces(self):
        frames = [self.icons[name].rows for name in FACE_FRAMES]
        for i, a in enumerate(frames):
            for j in range(i + 1, len(frames)):
                with self.subTest(FACE_FRAMES[i], other=FACE_FRAMES[j]):
                    self.assertNotEqual(a, frames[j])


class DesktopIconTest(unittest.TestCase):
    """The icons of the desktop's menus are the face, pixel for pixel, scaled
    by nearest neighbour, transparent where the face's mask is."""

    @classmethod
    def setUpClass(cls):
        cls.face = read_ico(PICTURES / f"{DESKTOP_ICON_FACE}.ico")

    def expected(self, x, y):
        if self.face.mask[y][x]:
            return None
        return VGA[self.face.rows[y][x]]

    def test_each_size_is_the_face_scaled_by_nearest_neighbour(self):
        for size in DESKTOP_ICON_SIZES:
            with self.subTest(size=size):
                rows = read_png_rgba(PICTURES / f"nozos-{size}.png")
                self.assertEqual((len(rows[0]), len(rows)), (size, size))
                for y, row in enumerate(rows):
                    for x, (r, g, b, a) in enumerate(row):
                        want = self.expected(x * 32 // size, y * 32 // size)
                        self.assertEqual(a, 0 if want is None else 255, (x, y))
                        if want is not None:
                            self.assertEqual((r, g, b), want, (x, y))

    def test_the_scalable_icon_draws_the_same_pixels(self):
        view_box, painted = svg_pixels(PICTURES / "nozos.svg")
        self.assertEqual(view_box, "0 0 32 32")
        want = {(x, y): self.expected(x, y) for y in range(32) for x in range(32)
                if self.expected(x, y) is not None}
        self.assertEqual(painted, want)


def run_generator(*arguments):
    return subprocess.run([sys.executable, str(GENERATOR), *arguments],
                          capture_output=True, text=True)


class GeneratorTest(unittest.TestCase):
    def test_committed_files_equal_a_fresh_run(self):
        with tempfile.TemporaryDirectory() as out:
            result = run_generator("--out", out)
            self.assertEqual(result.returncode, 0, result.stderr)
            made = sorted(path.name for path in pathlib.Path(out).iterdir())
            self.assertEqual(made, ALL_FILES)
            for name in made:
                with self.subTest(name):
                    fresh = (pathlib.Path(out) / name).read_bytes()
                    self.assertTrue(fresh == (PICTURES / name).read_bytes(),
                                    "res/pictures is out of date: run tools/pictures/make-pictures.py")

    def test_faulty_sources_are_refused_with_their_place(self):
        icon_head = "output a.ico\nlegend\n  .  transparent\n  K  black\npixels\n"
        cases = {
            "ragged row": ({"a.txt": icon_head + "..\n...\n"}, "a.txt:7"),
            "character missing from the legend": ({"a.txt": icon_head + ".X\n"}, "a.txt:6"),
            "unknown colour": ({"a.txt": "output a.bmp\nlegend\n  Q  pink\npixels\nQ\n"}, "pink"),
            "transparent bitmap": ({"a.txt": icon_head.replace(".ico", ".bmp") + ".K\n"},
                                   "only an icon"),
            "outline that differs": ({"a.txt": icon_head + ".K\n",
                                      "b.txt": icon_head.replace("a.ico", "b.ico")
                                      .replace("legend", "outline a.txt\nlegend") + "KK\n"},
                                     "outline differs"),
            "output outside the folder": ({"a.txt": "output ../a.bmp\n"}, "plain file name"),
        }
        for case, (files, expected) in cases.items():
            with self.subTest(case), tempfile.TemporaryDirectory() as work:
                src, out = pathlib.Path(work, "src"), pathlib.Path(work, "out")
                src.mkdir()
                for name, text in files.items():
                    (src / name).write_text(text)
                result = run_generator("--src", str(src), "--out", str(out))
                self.assertEqual(result.returncode, 1)
                self.assertIn(expected, result.stderr)
                self.assertFalse(out.exists(), "nothing is written from faulty sources")


if __name__ == "__main__":
    unittest.main()
