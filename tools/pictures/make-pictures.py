#!/usr/bin/env python3
"""Makes the clock's icons and bitmaps from their readable sources.

    make-pictures.py [--src DIR] [--out DIR] [--preview DIR]

Reads every *.txt in the sources (default: src/ beside this script) and writes
the .ico and .bmp files they name into DIR (default: res/pictures of the
source tree), and the desktop's icon of the program made from one face. The output depends on the sources alone, so a run on unchanged
sources reproduces the committed files byte for byte. --preview also writes
enlarged PNG views into another directory.
"""

import argparse
import pathlib
import sys

# Running the generator must leave the source tree as it was.
sys.dont_write_bytecode = True

import desktop_icon  # noqa: E402
import encode  # noqa: E402
import preview  # noqa: E402
from source import SourceError, read_picture  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
SOURCES = HERE / "src"
DEFAULT_OUT = HERE.parent.parent / "res" / "pictures"


def read_all(directory):
    pictures = [read_picture(path) for path in sorted(directory.glob("*.txt"))]
    if not pictures:
        raise SourceError(f"no picture sources in {directory}")
    outputs = [p.output for p in pictures]
    for name in outputs:
        if outputs.count(name) > 1:
            raise SourceError(f"more than one source makes {name}")
    return pictures


def check_outlines(pictures):
    """Animation frames are drawn over each other without clearing, so a frame
    that declares another's outline must cover exactly the same pixels."""
    by_source = {p.source.name: p for p in pictures}
    for picture in pictures:
        if picture.outline_of is None:
            continue
        model = by_source.get(picture.outline_of)
        if model is None or not model.is_icon or not picture.is_icon:
            raise SourceError(f"{picture.source.name}: outline source "
                              f"'{picture.outline_of}' is not an icon source")
        if (model.width, model.height) != (picture.width, picture.height):
            raise SourceError(f"{picture.source.name}: not the size of {model.source.name}")
        if model.transparent != picture.transparent:
            differing = [(x, y) for y, (a, b) in enumerate(zip(model.transparent, picture.transparent))
                         for x, (p, q) in enumerate(zip(a, b)) if p != q]
            raise SourceError(f"{picture.source.name}: outline differs from "
                              f"{model.source.name} at (x, y) {differing[:8]}")


def encoded(picture):
    if picture.is_icon:
        return encode.icon_file(picture.indices, picture.transparent)
    if picture.output.endswith(".bmp"):
        return encode.bitmap_file(picture.indices)
    raise SourceError(f"{picture.source.name}: output must end in .ico or .bmp")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", type=pathlib.Path, default=SOURCES)
    parser.add_argument("--out", type=pathlib.Path, default=DEFAULT_OUT)
    parser.add_argument("--preview", type=pathlib.Path)
    args = parser.parse_args(argv)
    try:
        pictures = read_all(args.src)
        check_outlines(pictures)
        files = {p.output: encoded(p) for p in pictures}
        files.update(desktop_icon.files(pictures))
    except SourceError as error:
        print(f"make-pictures: {error}", file=sys.stderr)
        return 1
    try:
        args.out.mkdir(parents=True, exist_ok=True)
        for name, data in files.items():
            (args.out / name).write_bytes(data)
        if args.preview:
            preview.write_previews(pictures, args.preview)
    except OSError as error:
        print(f"make-pictures: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
