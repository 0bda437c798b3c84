"""Enlarged PNG views of the pictures, to judge them by eye: each icon as the
clock shows it (at (2, 2) on the icon ground), each bitmap alone and each
small pattern tiled, plus one strip of all icons side by side to see that the
animation frames line up."""

import vga
from png import png_file

SCALE = 8
GROUND = "background.bmp"
GROUND_SIZE = 36
ICON_OFFSET = 2
PATTERN_TILES = 4


def _rgb(picture):
    return [[vga.RGB[index] for index in row] for row in picture.indices]


def _on_ground(icon, ground_rgb):
    rows = [list(row) for row in ground_rgb]
    for y, row in enumerate(icon.indices):
        for x, index in enumerate(row):
            if not icon.transparent[y][x]:
                rows[y + ICON_OFFSET][x + ICON_OFFSET] = vga.RGB[index]
    return rows


def _tiled(rows, times):
    return [row * times for row in rows] * times


def _scaled(rows, factor):
    return [[pixel for pixel in row for _ in range(factor)] for row in rows for _ in range(factor)]


def _side_by_side(images, gap_rgb=(255, 255, 255), gap=4):
    height = max(len(image) for image in images)
    strip = [[] for _ in range(height)]
    for image in images:
        for y in range(height):
            strip[y] += (image[y] if y < len(image) else [gap_rgb] * len(image[0])) + [gap_rgb] * gap
    return strip


def _ground_rgb(pictures):
    ground = next((p for p in pictures if p.output == GROUND), None)
    if ground is None:
        return [[vga.RGB[vga.INDEX_OF["light-grey"]]] * GROUND_SIZE] * GROUND_SIZE
    return _rgb(ground)


def write_previews(pictures, directory):
    directory.mkdir(parents=True, exist_ok=True)
    ground = _ground_rgb(pictures)
    icon_views = []
    for picture in pictures:
        stem = picture.output.rsplit(".", 1)[0]
        if picture.is_icon:
            view = _on_ground(picture, ground)
            icon_views.append(view)
        elif picture.width <= 8:
            view = _tiled(_rgb(picture), PATTERN_TILES)
        else:
            view = _rgb(picture)
        (directory / f"{stem}.png").write_bytes(png_file(_scaled(view, SCALE)))
    if icon_views:
        (directory / "icons.png").write_bytes(png_file(_scaled(_side_by_side(icon_views), 4)))
        (directory / "icons-actual-size.png").write_bytes(png_file(_side_by_side(icon_views)))
