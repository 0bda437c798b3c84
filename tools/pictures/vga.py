"""The sixteen colours of the standard VGA palette, in Windows' index order.

Every picture uses exactly this palette, so a 16-colour display shows it
without dithering and two pictures never disagree about a colour.
"""

# (name, (red, green, blue)); the index in this list is the palette index.
COLOURS = [
    ("black", (0, 0, 0)),
    ("dark-red", (128, 0, 0)),
    ("dark-green", (0, 128, 0)),
    ("dark-yellow", (128, 128, 0)),
    ("dark-blue", (0, 0, 128)),
    ("dark-magenta", (128, 0, 128)),
    ("dark-cyan", (0, 128, 128)),
    ("light-grey", (192, 192, 192)),
    ("dark-grey", (128, 128, 128)),
    ("red", (255, 0, 0)),
    ("green", (0, 255, 0)),
    ("yellow", (255, 255, 0)),
    ("blue", (0, 0, 255)),
    ("magenta", (255, 0, 255)),
    ("cyan", (0, 255, 255)),
    ("white", (255, 255, 255)),
]

INDEX_OF = {name: index for index, (name, _) in enumerate(COLOURS)}
RGB = [rgb for _, rgb in COLOURS]
