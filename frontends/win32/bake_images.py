#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Build step: the drawings of layout/images as the Windows program and its installer embed them.

Each JPEG becomes a 24-bit BMP of the decoded pixels (PIL decodes them exactly as the Linux
program does), so the window shows them without decoding anything. The icon pictures become two
.ico files, each picture the committed PNG itself (Windows reads PNG pictures in icons since
Vista), which keeps the program file small:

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

from PIL import Image

PICTURES = [
    "constant_voltage.jpg",
    "constant_voltage@2x.jpg",
    "constant_voltage@3x.jpg",
    "constant_current.jpg",
    "constant_current@2x.jpg",
    "constant_current@3x.jpg",
    "installer_wizard.png",
]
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


def main():
    images_dir, out_dir = sys.argv[1:3]
    os.makedirs(out_dir, exist_ok=True)
    for name in PICTURES:
        with Image.open(os.path.join(images_dir, name)) as image:
            stem = os.path.splitext(name)[0]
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
