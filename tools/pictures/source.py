"""Reads a picture's readable source: a legend of one-character colour names
and a grid of those characters, one character a pixel (format in README.md).
"""

import dataclasses
import pathlib

import vga

TRANSPARENT = "transparent"


class SourceError(Exception):
    pass


@dataclasses.dataclass
class Picture:
    source: pathlib.Path
    output: str
    indices: list          # rows of palette indices
    transparent: list      # rows of booleans; None for a bitmap
    outline_of: str = None  # another source whose transparent pixels must match

    @property
    def width(self):
        return len(self.indices[0])

    @property
    def height(self):
        return len(self.indices)

    @property
    def is_icon(self):
        return self.output.endswith(".ico")


@dataclasses.dataclass
class _Ink:
    """What one legend character paints: a colour, a two-colour checker or
    nothing (the screen shows through)."""
    even: int = 0
    odd: int = 0
    clear: bool = False

    def index_at(self, x, y):
        return self.even if (x + y) % 2 == 0 else self.odd


def _colour_index(name, where):
    if name not in vga.INDEX_OF:
        raise SourceError(f"{where}: unknown colour '{name}' "
                          f"(one of: {', '.join(vga.INDEX_OF)})")
    return vga.INDEX_OF[name]


def _parse_ink(text, where):
    if text == TRANSPARENT:
        return _Ink(clear=True)
    names = text.split("/")
    if len(names) > 2:
        raise SourceError(f"{where}: a checker mixes at most two colours")
    even = _colour_index(names[0], where)
    odd = _colour_index(names[-1], where)
    return _Ink(even, odd)


class _Reader:
    def __init__(self, path):
        self.path = path
        self.output = None
        self.outline_of = None
        self.legend = {}
        self.rows = []  # (line number, text)

    def where(self, number):
        return f"{self.path.name}:{number}"

    def read(self):
        try:
            lines = self.path.read_text(encoding="utf-8").splitlines()
        except (OSError, UnicodeDecodeError) as error:
            raise SourceError(f"{self.path.name}: cannot read: {error}") from error
        section = None
        for number, line in enumerate(lines, 1):
            text = line.rstrip()
            if not text or text.lstrip().startswith("#"):
                continue
            if section == "pixels":
                self.rows.append((number, text))
            elif text in ("legend", "pixels"):
                section = text
            elif section == "legend":
                self.legend_line(number, text)
            else:
                self.header_line(number, text)
        return self.picture()

    def header_line(self, number, text):
        key, _, value = text.partition(" ")
        value = value.strip()
        if key == "output" and value:
            if "/" in value or "\\" in value or value.startswith("."):
                raise SourceError(f"{self.where(number)}: the output is a plain file name")
            self.output = value
        elif key == "outline" and value:
            self.outline_of = value
        else:
            raise SourceError(f"{self.where(number)}: expected 'output NAME', "
                              f"'outline SOURCE', 'legend' or 'pixels'")

    def legend_line(self, number, text):
        parts = text.split("#", 1)[0].split()
        if len(parts) != 2 or len(parts[0]) != 1:
            raise SourceError(f"{self.where(number)}: a legend line is one character and one colour")
        char, ink = parts
        if char in self.legend:
            raise SourceError(f"{self.where(number)}: '{char}' is already in the legend")
        self.legend[char] = _parse_ink(ink, self.where(number))

    def picture(self):
        if not self.output:
            raise SourceError(f"{self.path.name}: no 'output' line")
        if not self.rows:
            raise SourceError(f"{self.path.name}: no pixels")
        width = len(self.rows[0][1])
        for number, text in self.rows:
            if len(text) != width:
                raise SourceError(f"{self.where(number)}: row is {len(text)} pixels wide, "
                                  f"the first row {width}")
        inks = [[self.ink(number, char) for char in text] for number, text in self.rows]
        is_icon = self.output.endswith(".ico")
        if is_icon and max(width, len(inks)) > 255:
            raise SourceError(f"{self.path.name}: an icon is at most 255 pixels on a side")
        if not is_icon and any(ink.clear for row in inks for ink in row):
            raise SourceError(f"{self.path.name}: only an icon can be transparent")
        indices = [[ink.index_at(x, y) for x, ink in enumerate(row)] for y, row in enumerate(inks)]
        transparent = [[ink.clear for ink in row] for row in inks] if is_icon else None
        return Picture(self.path, self.output, indices, transparent, self.outline_of)

    def ink(self, number, char):
        if char not in self.legend:
            raise SourceError(f"{self.where(number)}: '{char}' is not in the legend")
        return self.legend[char]


def read_picture(path):
    return _Reader(pathlib.Path(path)).read()
