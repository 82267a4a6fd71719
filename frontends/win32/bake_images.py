#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Build step: the drawings of layout/images as the Windows program and its installer embed them.

Each JPEG becomes its decoded pixels (PIL decodes them exactly as the Linux program does),
compressed: a .pixels file, the width and the height as 32-bit little-endian numbers and then the
rows from the top, red, green and blue for each pixel, as a zlib stream, which the window
uncompresses with zlib (linked statically); the pictures at 1x, 2x and 3x take about a sixth of
their size as bitmaps. The icon pictures become two .ico files, each picture the committed PNG
itself (Windows reads PNG pictures in icons since Vista), which keeps the program file small:

- icon.ico, the program's icon (the one Explorer shows and the window's): the drawn icon of
  70 x 72 first, then its 2x drawing, then the squares of the standard Windows sizes;
- icon_squares.ico, the squares alone: the icon of the installer, of the uninstaller, of the
  Start menu entry and of the uninstall entry, which Windows shows in square places.

The installer's picture becomes the 24-bit BMP that the installer's welcome and finish pages
show.

usage: bake_images.py IMAGES_DIR OUT_DIR
"""

import os
import struct
import sys
import zlib

from PIL import Image

# The circuit pictures at 1x, 2x and 3x.
PICTURES = [
    "constant_voltage.jpg",
    "constant_voltage@2x.jpg",
    "constant_voltage@3x.jpg",
    "constant_current.jpg",
    "constant_current@2x.jpg",
    "constant_current@3x.jpg",
]
# The installer's picture, as a BMP for the installer.
WIZARD = "installer_wizard.png"
# The sizes Windows asks for at 100 % to 300 % (small and large icons, lists, the task bar: 16
# and 32 pixels at 100 %, in steps of 25 %) and the 256 pixels of Explorer's large views. Windows
# takes the largest picture that is not larger than the size it wants and scales it up, so each
# has its own.
ICON_SIDES = [16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 256]
# The icon as drawn, 70 x 72 and its 2x drawing: the window's big icon, as on Linux.
DRAWN_ICONS = {"icon.png": (70, 72), "icon@2x.png": (140, 144)}


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG picture")
    return struct.unpack(">II", data[16:24])


def write_ico(path, pngs):
    """An .ico of PNG pictures: the directory, then each picture's bytes as they are."""
    out = struct.pack("<HHH", 0, 1, len(pngs))
    offset = 6 + 16 * len(pngs)
    for png in pngs:
        width, height = png_size(png)
        # Sizes of 256 are written as 0.
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    with open(path, "wb") as f:
        f.write(out + b"".join(pngs))


def pixels(image):
    """A picture as the window embeds it: its size, then its RGB rows as a zlib stream."""
    rgb = image.convert("RGB")
    return struct.pack("<II", *rgb.size) + zlib.compress(rgb.tobytes(), 9)


def main():
    images_dir, out_dir = sys.argv[1:3]
    os.makedirs(out_dir, exist_ok=True)
    for name in PICTURES:
        with Image.open(os.path.join(images_dir, name)) as image:
            stem = os.path.splitext(name)[0]
            with open(os.path.join(out_dir, stem + ".pixels"), "wb") as f:
                f.write(pixels(image))
    with Image.open(os.path.join(images_dir, WIZARD)) as image:
        stem = os.path.splitext(WIZARD)[0]
        image.convert("RGB").save(os.path.join(out_dir, stem + ".bmp"), "BMP")
    pngs = {}
    sizes = dict(DRAWN_ICONS, **{f"icon_{side}.png": (side, side) for side in ICON_SIDES})
    for name, size in sizes.items():
        with open(os.path.join(images_dir, name), "rb") as f:
            pngs[name] = f.read()
        if png_size(pngs[name]) != size:
            raise ValueError(f"{name} is {png_size(pngs[name])}, not {size[0]} x {size[1]}")
    squares = [pngs[f"icon_{side}.png"] for side in ICON_SIDES]
    write_ico(os.path.join(out_dir, "icon.ico"), [pngs[name] for name in DRAWN_ICONS] + squares)
    write_ico(os.path.join(out_dir, "icon_squares.ico"), squares)
    return 0


if __name__ == "__main__":
    sys.exit(main())
