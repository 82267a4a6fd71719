#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page's 1x screenshot against the desktop window's: the page at the window's client size
(473 x 277 CSS pixels at 96 dpi) in Debian's headless Chromium, and the client area of the Qt
window in docs/screenshot.png, both as they start, the focus taken off the page's field (the
toolkits draw focus their own way).

The two cannot be equal: the text is the same face (Liberation Sans), but Chromium and Qt
rasterise it each their own way, and the fields' frames and the buttons' bevels are each
toolkit's. So each check looks past exactly that and nothing more:

- pictures: the same drawings at their natural size, so equal to the pixel (mean difference of
  the channels at most 2 of 255);
- places: every field and button stands where the desktop's does, to the pixel: just outside
  its box the desktop shows the window's orange, just inside it does not;
- shapes: what is not the orange, compared with one pixel of leeway (a glyph's edge may fall on
  the next pixel), with at most 4 unmatched pixels in any 8 x 8 square: a control, label or
  picture missing or moved by two pixels shows as a solid patch;
- text: the dark pixels (glyphs, outside the frames' and bevels' bands), with the same leeway,
  at most 10 unmatched in any 8 x 8 square: a wrong weight, face or text shows;
- colours: the colour difference with one pixel of leeway, kept only where it covers a 3 x 3
  square (edges of glyphs and frames are thinner), 3 of 255 or more on at most 500 pixels and
  11 or more on at most 50: a wrong colour of the window, a field, a button or the text shows,
  the window's orange off by 4 too.

The figures of each check are printed; the page's screenshot, the desktop's client area and
their differences are written into the folder screenshot_test/ of the working directory
(onefile_screenshot_test/ for the one-file page).

usage: screenshot_test.py SITE DESKTOP_SCREENSHOT   (SITE: the built page's folder, served, or
                                                  the one-file page, opened from disk)
"""

import io
import os
import sys
import unittest

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from browser import WINDOW_HEIGHT, WINDOW_WIDTH, Browser, site_or_file

SITE = DESKTOP = None
ORANGE = (255, 192, 128)
OUT = "screenshot_test"


def channel_max(image):
    """The largest of the three channels, per pixel."""
    r, g, b = image.split()
    return ImageChops.lighter(ImageChops.lighter(r, g), b)


def leeway(mask_a, mask_b):
    """The pixels set in one mask with none set within one pixel in the other."""
    near_a = mask_a.filter(ImageFilter.MaxFilter(3))
    near_b = mask_b.filter(ImageFilter.MaxFilter(3))
    return ImageChops.lighter(
        ImageChops.subtract(mask_a, near_b), ImageChops.subtract(mask_b, near_a)
    )


def densest(mask, size=8):
    """The most pixels set in any size x size square of the mask, and where that square is."""
    width, height = mask.size
    pixels = mask.load()
    integral = [[0] * (width + 1) for _ in range(height + 1)]
    for y in range(height):
        row = 0
        for x in range(width):
            row += 1 if pixels[x, y] else 0
            integral[y + 1][x + 1] = integral[y][x + 1] + row
    best = (0, (0, 0))
    for y in range(height - size + 1):
        above, below = integral[y], integral[y + size]
        for x in range(width - size + 1):
            count = below[x + size] - above[x + size] - below[x] + above[x]
            if count > best[0]:
                best = (count, (x, y))
    return best


def mean_difference(a, b):
    """The mean difference of the channels of two images of one size."""
    values = list(ImageChops.difference(a, b).getdata())
    return sum(sum(v) for v in values) / (3 * len(values))


def not_orange(image):
    return channel_max(ImageChops.difference(image, Image.new("RGB", image.size, ORANGE))).point(
        lambda v: 255 if v > 48 else 0
    )


def dark(image, boxes):
    """The dark pixels, outside bands from 2 pixels outside to 3 inside each box's edge."""
    mask = image.convert("L").point(lambda v: 255 if v < 96 else 0)
    draw = ImageDraw.Draw(mask)
    for left, top, right, bottom in boxes:
        for k in range(5):
            draw.rectangle((left - 2 + k, top - 2 + k, right + 1 - k, bottom + 1 - k), outline=0)
    return mask


def colour_difference(a, b):
    """Per pixel, the smallest channel difference of a to b or b moved by one pixel, kept only
    where it covers a 3 x 3 square."""
    best = None
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            difference = channel_max(ImageChops.difference(a, ImageChops.offset(b, dx, dy)))
            best = difference if best is None else ImageChops.darker(best, difference)
    return best.filter(ImageFilter.MinFilter(3))


class Screenshot(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        desktop = Image.open(DESKTOP).convert("RGB")
        # The frame's border is as wide at the sides as at the bottom; the title bar is above.
        border = (desktop.width - WINDOW_WIDTH) // 2
        top = desktop.height - WINDOW_HEIGHT - border
        cls.desktop = desktop.crop((border, top, border + WINDOW_WIDTH, top + WINDOW_HEIGHT))
        with site_or_file(SITE) as site, Browser() as b:
            b.open(site.url)
            b.wait_until_attached()
            b.wait_until_drawn()
            b.script("document.activeElement.blur()")
            cls.window = b.script(
                "const r = document.getElementById('frm317').getBoundingClientRect();"
                "return [r.left, r.top, r.width, r.height]"
            )
            # The boxes as drawn: a field's or button's touch area grows about it by margins.
            cls.boxes = b.script(
                "return Object.fromEntries([...document.querySelectorAll("
                "'#frm317 > input, #frm317 > button, #frm317 img')].map((e) => {"
                " const r = e.getBoundingClientRect(), s = getComputedStyle(e);"
                " const margin = (n) => parseFloat(s.getPropertyValue(`--${n}`)) || 0;"
                " return [e.id, [r.left + margin('x'), r.top + margin('up'),"
                "  r.right - margin('x'), r.bottom - margin('down')].map(Math.round)]; }))"
            )
            png = b.driver.get_screenshot_as_png()
        cls.page = Image.open(io.BytesIO(png)).convert("RGB")
        os.makedirs(OUT, exist_ok=True)
        cls.page.save(os.path.join(OUT, "page.png"))
        cls.desktop.save(os.path.join(OUT, "desktop.png"))
        ImageChops.difference(cls.page, cls.desktop).save(os.path.join(OUT, "differences.png"))

    def controls(self):
        return {n: box for n, box in self.boxes.items() if not n.startswith("Image")}

    def test_the_window_fills_the_viewport_at_1x(self):
        self.assertEqual(self.window, [0, 0, WINDOW_WIDTH, WINDOW_HEIGHT])
        self.assertEqual(self.page.size, self.desktop.size)

    def test_the_pictures_are_the_desktops(self):
        for name in ("Image1", "Image2"):
            box = self.boxes[name]
            mean = mean_difference(self.page.crop(box), self.desktop.crop(box))
            print(f"{name}: mean difference {mean:.2f}", file=sys.stderr)
            self.assertLessEqual(mean, 2, name)

    def test_every_field_and_button_stands_where_the_desktops_does(self):
        def orange(point):
            pixel = self.desktop.getpixel(point)
            return max(abs(c - o) for c, o in zip(pixel, ORANGE)) <= 24

        for name, (left, top, right, bottom) in self.controls().items():
            # The middle of each edge, away from rounded corners.
            ys, xs = range(top + 3, bottom - 3), range(left + 3, right - 3)
            outside = [(left - 1, y) for y in ys] + [(right, y) for y in ys]
            outside += [(x, top - 1) for x in xs] + [(x, bottom) for x in xs]
            inside = [(left, y) for y in ys] + [(right - 1, y) for y in ys]
            inside += [(x, top) for x in xs] + [(x, bottom - 1) for x in xs]
            with self.subTest(name):
                self.assertGreaterEqual(sum(map(orange, outside)) / len(outside), 0.9)
                self.assertLessEqual(sum(map(orange, inside)) / len(inside), 0.1)

    def test_the_same_shapes_stand_in_the_same_places(self):
        mask = leeway(not_orange(self.page), not_orange(self.desktop))
        mask.save(os.path.join(OUT, "shapes.png"))
        count, where = densest(mask)
        print(f"shapes: {count} unmatched pixels in the 8 x 8 square at {where}", file=sys.stderr)
        self.assertLessEqual(count, 4, f"unmatched shapes around {where}")

    def test_the_same_text_stands_in_the_same_places(self):
        boxes = self.controls().values()
        mask = leeway(dark(self.page, boxes), dark(self.desktop, boxes))
        mask.save(os.path.join(OUT, "text.png"))
        count, where = densest(mask)
        print(
            f"text: {count} unmatched dark pixels in the 8 x 8 square at {where}", file=sys.stderr
        )
        self.assertLessEqual(count, 10, f"unmatched text around {where}")

    def test_the_colours_are_the_desktops(self):
        difference = colour_difference(self.page, self.desktop)
        difference.point(lambda v: min(255, 8 * v)).save(os.path.join(OUT, "colours.png"))
        values = list(difference.getdata())
        # A colour a little off over an area, or clearly off in a smaller one.
        for least, most in [(3, 500), (11, 50)]:
            count = sum(1 for v in values if v >= least)
            print(f"colours: {count} pixels differ by {least} or more", file=sys.stderr)
            self.assertLessEqual(count, most, f"pixels that differ by {least} or more")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE = sys.argv.pop(1)
    DESKTOP = sys.argv.pop(1)
    if os.path.isfile(SITE):
        OUT = "onefile_screenshot_test"
    unittest.main()
