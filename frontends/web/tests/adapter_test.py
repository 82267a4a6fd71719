#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What only the page's field adapters show, the cases the desktop windows' adapters pass too: how
often a field raises the calculators' change, and what the handler sees then. The page runs on
a test build of its module (regler317_probe.wasm, served in its place), whose added exports watch
a field's change handler and write a field as the calculators do; the keys are real.

usage: adapter_test.py SITE PROBE   (the built page's folder, the test build of its module)
"""

import io
import json
import sys
import unittest

from PIL import Image

from browser import PageTest


# Kept from the start of every page: the module's exports, once the page has made its instance.
CATCH_EXPORTS = """
const instantiate = WebAssembly.instantiate;
WebAssembly.instantiate = async function (...args) {
  const made = await instantiate.apply(this, args);
  window.probe = (made.instance ?? made).exports;
  return made;
};
"""

# The module's texts in and out, as UTF-16 units in its memory; a name is a field's place in
# the module's list of controls.
PROBE_SCRIPT = """
const p = window.probe;
const index = (name) => {
  for (let i = 0; i < p.controlCount(); ++i) {
    const bytes = new Uint8Array(p.memory.buffer, p.controlName(i), p.controlNameLength(i));
    if (String.fromCharCode(...bytes) === name) return i;
  }
  throw new Error("no control " + name);
};
const read = (pointer, length) =>
  JSON.stringify(String.fromCharCode(...new Uint16Array(p.memory.buffer, pointer, length)));
const [action, name, text] = arguments;
switch (action) {
  case "watch":
    return p.probeWatch(index(name));
  case "changes":
    return p.probeChanges();
  case "seen":
    return read(p.probeSeen(), p.probeSeenLength());
  case "text":
    return read(p.probeText(index(name)), p.probeTextLength());
  case "write": {
    const value = JSON.parse(text);
    const units = new Uint16Array(p.memory.buffer, p.probeBuffer(value.length), value.length);
    for (let i = 0; i < value.length; ++i) units[i] = value.charCodeAt(i);
    return p.probeWrite(index(name), value.length);
  }
}
"""


class Adapters(PageTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.browser.driver.execute_cdp_cmd(
            "Page.addScriptToEvaluateOnNewDocument", {"source": CATCH_EXPORTS}
        )

    def setUp(self):
        b = self.browser
        b.open(self.site.url)
        b.wait_until_attached()
        self.assertTrue(b.script("return typeof window.probe?.probeWatch === 'function'"))
        b.console_errors()

    def tearDown(self):
        self.assertEqual(self.browser.console_errors(), [])

    def probe(self, action, name=None, text=None):
        result = self.browser.script(PROBE_SCRIPT, action, name, json.dumps(text))
        return json.loads(result) if action in ("seen", "text") else result

    def watch(self, name):
        self.assertEqual(self.probe("watch", name), 1, name)

    def changes(self):
        return self.probe("changes")

    def assertShows(self, name, text):
        """The element shows text, and the calculators read the same."""
        self.assertEqual(self.browser.text(name), text, f"{name} on the page")
        self.assertEqual(self.probe("text", name), text, f"{name} as the calculators read it")

    def test_program_writes_raise_the_change_once(self):
        # txtR1 starts with "240", txtR2 empty.
        for name, text, what in [
            ("txtR1", "240", "an unchanged write"),
            ("txtR1", "7", "a changed write"),
            ("txtR2", "", "an empty write into an empty field"),
            ("txtR2", "12,5", "a write into an empty field"),
            ("txtR2", "\U0001f600\ud800", "a write beyond the BMP and of a lone surrogate"),
        ]:
            with self.subTest(what):
                self.watch(name)
                self.assertEqual(self.probe("write", name, text), 1)
                self.assertEqual(self.changes(), 1)
                self.assertEqual(self.probe("seen"), text, "what the handler saw")
                self.assertShows(name, text)

    def test_typed_characters_raise_it_once_dropped_ones_never(self):
        b = self.browser
        b.focus("txtR2")
        self.watch("txtR2")
        b.type("4")
        self.assertEqual(self.changes(), 1, "a typed digit")
        self.assertEqual(self.probe("seen"), "4", "the handler ran before the digit arrived")
        for dropped in [".", "a", "-", " ", "\u00e9", "\U0001f600"]:
            with self.subTest(dropped=dropped):
                self.watch("txtR2")
                b.type(dropped)
                self.assertEqual(self.changes(), 0)
        b.type(",,")
        b.press("Backspace")
        self.assertShows("txtR2", "4")
        self.assertEqual(self.changes(), 2, "comma, dropped comma and backspace")

    def test_keyboard_edits_raise_it_once_the_text_has_changed_copies_never(self):
        b = self.browser
        b.set_clipboard("")
        b.focus("txtR1")
        # A cut, a paste or an undo may come as a removal and an insertion: at least once.
        for keys, clipboard, changes, what in [
            (["Ctrl+A", "Ctrl+C"], None, 0, "a copy"),
            (["End", "KeypadDecimal"], None, 1, "the keypad's decimal key"),
            (["KeypadDecimal"], None, 0, "a second keypad decimal key"),
            (["Backspace"], None, 1, "backspace"),
            (["Home", "Delete"], None, 1, "Delete"),
            (["Ctrl+A", "Ctrl+X"], None, "1+", "a cut"),
            (["Ctrl+V"], "1.5", "1+", "a paste"),
            (["Ctrl+Z"], None, "1+", "an undo"),
        ]:
            with self.subTest(what):
                if clipboard is not None:
                    b.set_clipboard(clipboard)
                before = b.text("txtR1")
                self.watch("txtR1")
                for key in keys:
                    b.press(key)
                after = b.text("txtR1")
                self.assertEqual(after != before, changes != 0, f"txtR1 went to {after!r}")
                if changes == "1+":
                    self.assertGreaterEqual(self.changes(), 1)
                else:
                    self.assertEqual(self.changes(), changes)
                if changes:
                    self.assertEqual(self.probe("seen"), after, "what the handler saw")
                self.assertShows("txtR1", after)

    def test_result_fields_raise_no_change_when_typed_into(self):
        b = self.browser
        for name in ("txtPV", "txtPvC"):
            with self.subTest(name):
                self.probe("write", name, "1,5")
                b.focus(name)
                self.watch(name)
                b.type("5,")
                for key in ("Backspace", "Home", "Delete", "KeypadDecimal", "Ctrl+Backspace"):
                    b.press(key)
                b.set_clipboard("9")
                for key in ("Ctrl+V", "Ctrl+A", "Ctrl+X", "Ctrl+Z"):
                    b.press(key)
                self.assertShows(name, "1,5")
                self.assertEqual(self.changes(), 0)

    def test_result_fields_are_drawn_white_like_the_input_fields(self):
        b = self.browser
        for name in ("txtPV", "txtPvC"):
            self.probe("write", name, "1,5")
        b.focus("txtVin")  # no focus ring on the fields looked at
        shot = Image.open(io.BytesIO(b.driver.get_screenshot_as_png())).convert("RGB")

        def interior(name):
            """The colour right of the field's text, inside its frame."""
            left, top, width, height = b.script(
                "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                "return [r.left, r.top, r.width, r.height]",
                name,
            )
            return shot.getpixel((round(left + width - 4), round(top + height / 2)))

        for name in ("txtPV", "txtPvC"):
            with self.subTest(name):
                self.assertEqual(interior(name), (255, 255, 255))
                self.assertEqual(interior(name), interior("txtR1"))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PageTest.site_dir = sys.argv.pop(1)
    PageTest.replaced = {"regler317.wasm": sys.argv.pop(1)}
    unittest.main()
