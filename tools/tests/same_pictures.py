#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Compares pictures of the window pixel for pixel: each NAME in NEW_DIR with the NAME in OLD_DIR.

usage: same_pictures.py OLD_DIR NEW_DIR NAME...

The one difference allowed is the text caret of the focused field, which blinks, so a picture
catches it on or off: a bar at most 2 pixels wide and at least five times as high, which in one
picture is of one colour (Qt draws it so) or the other picture's colours inverted (Wine draws it
so). Prints, per picture that differs otherwise, its sizes or how many pixels differ and where;
exits 1 then.
"""

import sys

from PIL import Image, ImageChops


def caret_only(old, new, box):
    """Whether old and new differ by a caret inside box alone (see above)."""
    left, top, right, bottom = box
    if right - left > 2 or (bottom - top) < 5 * (right - left):
        return False
    bar = [(x, y) for y in range(top, bottom) for x in range(left, right)]
    solid = len({old.getpixel(p) for p in bar}) == 1 or len({new.getpixel(p) for p in bar}) == 1
    inverted = all(tuple(255 - c for c in old.getpixel(p)) == new.getpixel(p) for p in bar)
    return solid or inverted


def main():
    old_dir, new_dir, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    failed = False
    for name in names:
        old = Image.open(f"{old_dir}/{name}").convert("RGB")
        new = Image.open(f"{new_dir}/{name}").convert("RGB")
        if old.size != new.size:
            print(f"FAIL: {name} is {new.size[0]}x{new.size[1]}, in {old_dir} {old.size}")
            failed = True
            continue
        box = ImageChops.difference(old, new).getbbox()
        if box is None:
            print(f"{name}: {new.size[0]}x{new.size[1]}, the same pixels")
        elif caret_only(old, new, box):
            print(f"{name}: {new.size[0]}x{new.size[1]}, the same pixels but the caret at {box}")
        else:
            changed = sum(1 for pixel in ImageChops.difference(old, new).getdata() if any(pixel))
            print(f"FAIL: {changed} pixels of {name} differ, within {box}")
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
