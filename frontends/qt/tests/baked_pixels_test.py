#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The pictures and the icon as the Linux program embeds them (decoded at build time by
bake_image) are the pixels PIL decodes from the same files, which is what the Windows program
embeds: both platforms show the same pixels.

usage: baked_pixels_test.py BAKED_DIR IMAGES_DIR
"""

import os
import sys

from PIL import Image

FILES = [
    "constant_voltage.jpg",
    "constant_voltage@2x.jpg",
    "constant_voltage@3x.jpg",
    "constant_current.jpg",
    "constant_current@2x.jpg",
    "constant_current@3x.jpg",
    "icon.png",
    "icon@2x.png",
]


def decoded(path):
    with Image.open(path) as image:
        return image.convert("RGB")


def main():
    baked_dir, images_dir = sys.argv[1:3]
    failures = []
    for name in FILES:
        stem = os.path.splitext(name)[0]
        baked = decoded(os.path.join(baked_dir, stem + ".ppm"))
        drawn = decoded(os.path.join(images_dir, name))
        if baked.size != drawn.size:
            failures.append(f"{name}: baked {baked.size}, PIL {drawn.size}")
            continue
        differ = sum(a != b for a, b in zip(baked.getdata(), drawn.getdata()))
        if differ:
            failures.append(f"{name}: {differ} of {baked.width * baked.height} pixels differ")
    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        return 1
    print(f"{len(FILES)} pictures: the Linux program's pixels are PIL's")
    return 0


if __name__ == "__main__":
    sys.exit(main())
