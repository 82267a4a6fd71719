#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page in Debian's headless Chromium, in what only the page has: its title is the window's
caption, undo stays with the field and recomputes, keys typed before the calculators are there
are not lost, its security policy blocks nothing of its own, and its pictures are never enlarged
bitmaps at any size and density. What it does as the desktop
windows do is the behaviour table's (behaviour_test.py).

usage: smoke_test.py SITE   (the built page's folder)
"""

import os
import sys
import unittest

from PIL import Image

from browser import Browser, PageTest, Site


class Page(PageTest):
    """The page served as it is built, one fresh load per test."""

    def setUp(self):
        self.browser.open(self.site.url)
        self.browser.console_errors()  # from the previous page

    def test_its_title_is_the_windows_caption(self):
        self.assertEqual(self.browser.driver.title, "Berechnungen zum Einsatz der Serie 317-ICs")

    def test_undo_takes_back_a_fields_own_edits_and_recomputes(self):
        b = self.browser
        b.wait_until_attached()
        b.click("txtR2")
        b.type("480")
        b.click("txtR1C")
        b.type("5")
        b.click("txtR2")
        b.press("Ctrl+Z")  # the typed run as a whole, as the browser takes it back
        self.assertEqual([b.text("txtR2"), b.text("txtVout")], ["", ""])
        self.assertEqual([b.text("txtR1C"), b.text("txtILC")], ["5", "0,250"])
        b.press("Ctrl+Y")
        self.assertEqual([b.text("txtR2"), b.text("txtVout")], ["480", "3,77"])
        # A program write ends a field's history: R2 computed from Vout has nothing to undo.
        b.click("txtVout")
        b.press("End")
        b.type("5")
        computed = b.text("txtR2")
        b.click("txtR2")
        b.press("Ctrl+Z")
        self.assertEqual(b.text("txtR2"), computed)
        b.click("txtVout")
        b.press("Ctrl+Z")
        self.assertEqual([b.text("txtVout"), b.text("txtR2")], ["3,77", "479,2"])

    def test_the_policy_blocks_nothing_of_the_page_and_everything_loads(self):
        b = self.browser
        b.wait_until_attached()
        b.wait(
            lambda: b.script("return document.fonts.status === 'loaded'"),
            "the faces never finished loading",
        )
        faces = b.script(
            "return [...document.fonts].filter((f) => f.status === 'loaded')"
            ".map((f) => f.family + ' ' + f.weight)"
        )
        self.assertEqual(sorted(faces), ["Regler317 Sans 400", "Regler317 Sans 700"])
        pictures = b.script(
            "return [...document.images].map((i) => [i.id, i.complete && i.naturalWidth > 0])"
        )
        self.assertEqual(pictures, [["Image1", True], ["Image2", True]])
        self.assertEqual(b.policy_violations(), [])
        self.assertEqual(b.console_errors(), [])


class Pictures(PageTest):
    """Which file each picture shows at the window's size, a phone's and a large screen's, at
    1x to 3x: a bitmap only where its pixels cover the picture's box on the screen, so that it
    is never enlarged, else the vector picture; at 1x in the window's size the 1x drawing."""

    # viewport and device pixels to the CSS pixel; the window's own size first.
    SCREENS = [
        (473, 277, 1),
        (300, 176, 1),
        (390, 844, 1),
        (390, 844, 3),
        (474, 278, 1),
        (473, 277, 2),
        (1920, 1080, 1),
        (1920, 1080, 3),
    ]

    def test_no_picture_is_an_enlarged_bitmap(self):
        b = self.browser
        shown = {}
        try:
            for width, height, scale in self.SCREENS:
                b.set_viewport(width, height, scale)
                b.open(self.site.url)
                b.wait(
                    lambda: b.script(
                        "return [...document.images].every((i) => i.complete && i.naturalWidth)"
                    ),
                    "the pictures never arrived",
                )
                pictures = b.script(
                    "return [...document.images].map((i) => [i.id,"
                    " new URL(i.currentSrc).pathname.slice(1),"
                    " i.getBoundingClientRect().width * devicePixelRatio])"
                )
                for name, file, device_width in pictures:
                    shown[name, width, height, scale] = file
                    print(
                        f"{width} x {height} at {scale}x: {name} {file} "
                        f"({device_width:.1f} device pixels wide)",
                        file=sys.stderr,
                    )
                    with self.subTest(screen=(width, height, scale), picture=name):
                        if not file.endswith(".svg"):
                            with Image.open(os.path.join(self.site_dir, file)) as bitmap:
                                self.assertGreaterEqual(bitmap.width, device_width)
                self.assertEqual(b.policy_violations(), [])
        finally:
            b.set_viewport(473, 277)
        self.assertEqual(shown["Image1", 473, 277, 1], "images/constant_voltage.jpg")
        self.assertEqual(shown["Image2", 473, 277, 1], "images/constant_current.jpg")
        self.assertEqual(shown["Image1", 1920, 1080, 3], "images/constant_voltage.svg")


class BeforeTheCalculators(unittest.TestCase):
    """The page with its module held back by the server: the window is there, and takes keys."""

    def test_keys_typed_before_the_calculators_are_there_are_not_lost(self):
        with Site(PageTest.site_dir, held=["regler317.wasm"]) as site, Browser() as b:
            b.open(site.url)
            b.wait(lambda: b.focused() == "txtVrefC", "the window never took the focus")
            b.click("txtR2")
            b.type("48")
            b.press("KeypadDecimal")
            b.type("0a")
            self.assertEqual(b.script("return document.getElementById('frm317').ariaBusy"), "true")
            self.assertEqual(b.texts()["txtR2"], "")
            site.release()
            b.wait_until_attached()
            self.assertEqual(b.text("txtR2"), "48,0")
            self.assertEqual(b.text("txtVout"), "1,50")
            self.assertEqual(b.console_errors(), [])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PageTest.site_dir = sys.argv.pop(1)
    unittest.main()
