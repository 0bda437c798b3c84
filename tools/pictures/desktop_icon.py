"""The program's icon for the desktop's menus: one face of the clock as PNG
files at the icon theme's sizes and as SVG.

Scaling is by nearest neighbour, so every pixel of the face stays a crisp
square (or, at 16 pixels, one of every four survives); the SVG draws the
same pixels as squares and scales to any size without blurring."""

import vga
from png import png_file

SOURCE = "nozoicont0.txt"  # looking straight out, mouth closed
NAME = "nozos"
SIZES = (16, 32, 48, 256)


def file_names():
    return [f"{NAME}-{size}.png" for size in SIZES] + [f"{NAME}.svg"]


def _rgba(picture, x, y):
    if picture.transparent[y][x]:
        return (0, 0, 0, 0)
    return vga.RGB[picture.indices[y][x]] + (255,)


def scaled_rows(picture, size):
    """RGBA rows of the picture at size × size, by nearest neighbour."""
    return [[_rgba(picture, x * picture.width // size, y * picture.height // size)
             for x in range(size)] for y in range(size)]


def svg_file(picture):
    """One rectangle for each horizontal run of one colour."""
    rects = []
    for y in range(picture.height):
        x = 0
        while x < picture.width:
            colour = _rgba(picture, x, y)
            run = x
            while run < picture.width and _rgba(picture, run, y) == colour:
                run += 1
            if colour[3]:
                fill = "#%02x%02x%02x" % colour[:3]
                rects.append(f'<rect x="{x}" y="{y}" width="{run - x}" height="1" fill="{fill}"/>')
            x = run
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
            f'viewBox="0 0 {picture.width} {picture.height}" shape-rendering="crispEdges">\n'
            + "".join(f"  {rect}\n" for rect in rects) + "</svg>\n").encode()


def files(pictures):
    """{file name: bytes} of the desktop icon, made from its source."""
    face = next((p for p in pictures if p.source.name == SOURCE), None)
    if face is None:
        return {}
    made = {f"{NAME}-{size}.png": png_file(scaled_rows(face, size)) for size in SIZES}
    made[f"{NAME}.svg"] = svg_file(face)
    return made
