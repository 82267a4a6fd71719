#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page in Debian's headless Chromium: it starts as the window does, real keys typed into it
compute, pastes pass unfiltered, undo stays with the field and recomputes, keys typed before the
calculators are there are not lost, and its security policy blocks nothing of its own.

usage: smoke_test.py SITE   (the built page's folder)
"""

import sys
import unittest

from browser import Browser, PageTest, Site


# The window as it starts: three start texts, every other field empty, the focus in txtVrefC.
START_TEXTS = {"txtIadj": "50", "txtR1": "240", "txtVrefC": "1,25"}
FIELDS = (
    "txtIadj txtR1 txtR2 txtVout txtILmax txtVin txtPV "
    "txtVrefC txtR1C txtILC txtVinC txtVoutC txtPvC"
).split()


class Page(PageTest):
    """The page served as it is built, one fresh load per test."""

    def setUp(self):
        self.browser.open(self.site.url)
        self.browser.console_errors()  # from the previous page

    def test_starts_with_the_start_texts_and_the_focus_in_txtVrefC(self):
        b = self.browser
        b.wait_until_attached()
        self.assertEqual(b.texts(), {name: START_TEXTS.get(name, "") for name in FIELDS})
        self.assertEqual(b.focused(), "txtVrefC")
        self.assertEqual(b.driver.title, "Berechnungen zum Einsatz der Serie 317-ICs")

    def test_typed_keys_compute_and_the_filter_drops_what_is_no_number(self):
        b = self.browser
        b.wait_until_attached()
        b.click("txtR2")
        b.type("4a8.0 ")
        self.assertEqual(b.text("txtR2"), "480")
        self.assertEqual(b.text("txtVout"), "3,77")
        b.press("Backspace")
        self.assertEqual(b.text("txtVout"), "1,50")  # R2 = 48
        b.click("txtR1C")
        b.type("5")
        self.assertEqual(b.text("txtILC"), "0,250")

    def test_pastes_are_taken_as_they_are_and_recompute(self):
        b = self.browser
        b.wait_until_attached()
        b.set_clipboard("480")
        b.click("txtR2")
        b.press("Ctrl+V")
        self.assertEqual(b.text("txtVout"), "3,77")
        b.set_clipboard("4.8x")
        b.press("Ctrl+A")
        b.press("Ctrl+V")
        self.assertEqual(b.text("txtR2"), "4.8x")
        # Unreadable: the recalculation stops before Vout and blanks the dissipation.
        self.assertEqual(b.text("txtVout"), "3,77")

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
