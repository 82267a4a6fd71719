#!/usr/bin/python3
"""Build step: the drawings of layout/images as the Windows program embeds them.

Each JPEG becomes a 24-bit BMP of the decoded pixels (PIL decodes them exactly as the Linux
program does), so the window shows them without decoding anything; the two icon PNGs become one
.ico holding both sizes: the 70 x 72 drawing as a 32-bit bitmap, the 2x drawing as the PNG itself
(as Windows keeps its large icons), which keeps the program file small.

usage: bake_images.py IMAGES_DIR OUT_DIR
"""

import os
import struct
import sys

from PIL import Image

PICTURES = [
    "constant_voltage.jpg",
    "constant_voltage@2x.jpg",
    "constant_current.jpg",
    "constant_current@2x.jpg",
]
ICONS = ["icon.png", "icon@2x.png"]


def icon_picture(image):
    """One .ico picture: a bottom-up 32-bit BGRA DIB of twice the height, then its AND mask."""
    rgba = image.convert("RGBA")
    width, height = rgba.size
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for y in reversed(range(height)):
        for x in range(width):
            r, g, b, a = rgba.getpixel((x, y))
            pixels += bytes((b, g, r, a))
    mask_stride = ((width + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(height)):
        row = bytearray(mask_stride)
        for x in range(width):
            if rgba.getpixel((x, y))[3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + bytes(pixels) + bytes(mask)


def write_ico(path, images, png):
    pictures = [icon_picture(images[0]), png]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for image, picture in zip(images, pictures):
        width, height = image.size
        # Sizes of 256 and more are written as 0.
        out += struct.pack(
            "<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(picture), offset
        )
        offset += len(picture)
    with open(path, "wb") as f:
        f.write(out + b"".join(pictures))


def main():
    images_dir, out_dir = sys.argv[1:3]
    os.makedirs(out_dir, exist_ok=True)
    for name in PICTURES:
        with Image.open(os.path.join(images_dir, name)) as image:
            stem = os.path.splitext(name)[0]
            image.convert("RGB").save(os.path.join(out_dir, stem + ".bmp"), "BMP")
    icons = [Image.open(os.path.join(images_dir, name)) for name in ICONS]
    with open(os.path.join(images_dir, ICONS[1]), "rb") as f:
        png = f.read()
    write_ico(os.path.join(out_dir, "icon.ico"), icons, png)
    return 0


if __name__ == "__main__":
    sys.exit(main())
