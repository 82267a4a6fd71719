#!/usr/bin/python3
"""The pictures and the icon as the Linux program embeds them (decoded at build time by
bake_image) are the pixels PIL decodes from the same files, which is what the Windows program
embeds: both platforms show the same pixels.

usage: baked_pixels_test.py BAKED_DIR IMAGES_DIR
"""

import os
import struct
import sys

from PIL import Image

FILES = [
    "constant_voltage.jpg",
    "constant_voltage@2x.jpg",
    "constant_current.jpg",
    "constant_current@2x.jpg",
    "icon.png",
    "icon@2x.png",
]


def read_raw(path):
    """A baked image: "R317", width and height (little-endian), rows of 0xffRRGGBB pixels."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"R317":
        raise ValueError(f"{path} is no baked image")
    width, height = struct.unpack_from("<II", data, 4)
    pixels = struct.unpack_from(f"<{width * height}I", data, 12)
    return width, height, [((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) for p in pixels]


def main():
    baked_dir, images_dir = sys.argv[1:3]
    failures = []
    for name in FILES:
        stem = os.path.splitext(name)[0]
        width, height, baked = read_raw(os.path.join(baked_dir, stem + ".raw"))
        with Image.open(os.path.join(images_dir, name)) as image:
            decoded = image.convert("RGB")
        if decoded.size != (width, height):
            failures.append(f"{name}: baked {width}x{height}, PIL {decoded.size}")
            continue
        differ = sum(a != b for a, b in zip(baked, decoded.getdata()))
        if differ:
            failures.append(f"{name}: {differ} of {width * height} pixels differ")
    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        return 1
    print(f"{len(FILES)} pictures: the Linux program's pixels are PIL's")
    return 0


if __name__ == "__main__":
    sys.exit(main())
