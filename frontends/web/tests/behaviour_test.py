#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page in Debian's headless Chromium against the behaviour table that the desktop windows
run too (frontends/contract/table.py reads and runs it): every row on a fresh page, with real
key and mouse events and the browser's clipboard. The rows that reach into the field adapters
(a program write, a watched change handler) run on a test build of the module
(regler317_probe.wasm, served in its place), whose added exports do that. Then one check that
the page's player reports what the page shows.

Given the one-file page instead, it runs the same rows on it opened from disk, those rows on a
one-file page baked with the probe module.

usage: behaviour_test.py SITE PROBE TABLE   (the built page's folder, the test build of its
                                             module, behaviour.json)
       behaviour_test.py ONEFILE ONEFILE_PROBE TABLE   (the one-file page, and it baked with the
                                                        probe module)
"""

import io
import json
import os
import re
import sys
import unittest

from PIL import Image

import table
from browser import Browser, site_or_file

# Kept from the start of a page on the probe: the module's exports, once the page has made its
# instance.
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


class PagePlayer:
    """The page as the table runner plays it (table.run_row), in one browser: each window a
    fresh load of the page, on the probe where a row reaches into the adapters."""

    def __init__(self, browser, url, probe_url):
        self.browser, self.url, self.probe_url = browser, url, probe_url
        self.on_probe = False
        self.watched = None
        self._counted = 0

    def window(self, adapters=False):
        b = self.browser
        self.on_probe, self.watched = adapters, None
        if adapters:
            script = b.driver.execute_cdp_cmd(
                "Page.addScriptToEvaluateOnNewDocument", {"source": CATCH_EXPORTS}
            )
            try:
                b.open(self.probe_url)
            finally:
                b.driver.execute_cdp_cmd(
                    "Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]}
                )
        else:
            b.open(self.url)
        b.wait_until_attached()
        if adapters and not b.script("return typeof window.probe?.probeWatch === 'function'"):
            raise table.PlayerError("the page did not run on the probe module")
        b.console_errors()

    def problems(self):
        return [f"console error: {e}" for e in self.browser.console_errors()]

    def controls(self):
        kinds = self.browser.script(
            "return [...document.querySelectorAll('#frm317 > *')]"
            ".map((e) => [e.id, e.hidden ? 'flag' : e.localName])"
        )
        named = {"input": "field", "button": "button", "flag": "flag"}
        return {name: named[kind] for name, kind in kinds if kind in named}

    def _probe(self, action, name=None, text=None):
        if not self.on_probe:
            raise table.PlayerError(f"{action} needs the probe module")
        result = self.browser.script(PROBE_SCRIPT, action, name, json.dumps(text))
        return json.loads(result) if action in ("seen", "text") else result

    def focus(self, name):
        self.browser.focus(name)

    def type(self, character):
        self.browser.type(character)

    def press(self, key):
        self.browser.press(key)

    def click(self, name):
        self.browser.click(name)

    def set_clipboard(self, text):
        self.browser.set_clipboard(text)

    def clipboard(self):
        return self.browser.clipboard()

    def texts(self):
        """What every field shows; on the probe, a field whose text the calculators read
        otherwise shows both, which no expectation accepts."""
        texts = self.browser.texts()
        if self.on_probe:
            for name, shown in texts.items():
                read = self._probe("text", name)
                if read != shown:
                    texts[name] = f"{shown} (the calculators read {read!r})"
        return texts

    def flags(self):
        return self.browser.flags()

    def focused(self):
        return self.browser.focused()

    def write(self, name, text):
        if self._probe("write", name, text) != 1:
            raise table.PlayerError(f"the probe has no field {name}")

    def watch(self, name):
        if self._probe("watch", name) != 1:
            raise table.PlayerError(f"the probe has no field {name}")
        self.watched, self._counted = name, 0

    def changes(self, name):
        """The probe watches one field at a time, counting from when it was watched."""
        if name != self.watched:
            raise table.PlayerError(f"the probe watches {self.watched}, not {name}")
        count = self._probe("changes")
        since, self._counted = count - self._counted, count
        return since, self._probe("seen")

    def colour(self, name):
        """The colour right of the field's text, inside its frame, as drawn."""
        b = self.browser
        shot = Image.open(io.BytesIO(b.driver.get_screenshot_as_png())).convert("RGB")
        left, top, width, height = b.script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height]",
            name,
        )
        return "%02x%02x%02x" % shot.getpixel((round(left + width - 4), round(top + height / 2)))


class Page(unittest.TestCase):
    """One browser for all rows; each row on a fresh load of the page."""

    @classmethod
    def setUpClass(cls):
        cls.site = site_or_file(SITE).__enter__()
        if os.path.isfile(SITE):
            cls.probed = site_or_file(PROBE).__enter__()
        else:
            cls.probed = site_or_file(SITE, replaced={"regler317.wasm": PROBE}).__enter__()
        cls.browser = Browser()
        cls.player = PagePlayer(cls.browser, cls.site.url, cls.probed.url)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.probed.__exit__(None, None, None)
        cls.site.__exit__(None, None, None)

    def run_steps(self, steps):
        self.player.window(adapters=table.uses_adapters(steps))
        return table.run_row(steps, self.player) + self.player.problems()


class Rows(Page):
    """A test per row of the table, added below."""


def row_test(name, steps):
    def test(self):
        failures = self.run_steps(steps)
        self.assertFalse(failures, "\n" + "\n".join(failures))

    test.__doc__ = name
    return test


class Player(Page):
    def test_a_wrong_expectation_shows_what_the_page_shows(self):
        steps = [
            ("focus", "txtR2"),
            ("type", "48"),
            ("expect", {"txtVout": ["1,50"], "txtR2": ["49", "50"]}),
            ("expectFocus", "txtR1"),
        ]
        self.assertEqual(
            self.run_steps(steps),
            [
                'step 3 (expect): txtR2 shows "48", expected one of "49", "50"',
                "step 4 (expectFocus): the focus is in txtR2, expected txtR1",
            ],
        )

    def test_the_window_has_the_desktop_windows_controls(self):
        self.player.window()
        controls = self.player.controls()
        self.assertEqual(sorted(controls.values()).count("button"), 2)
        self.assertEqual(len([k for k in controls.values() if k == "field"]), 13)
        self.assertEqual(controls.get("bolIc"), "flag")


SITE = PROBE = None

if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    SITE, PROBE, TABLE = sys.argv[1:4]
    del sys.argv[1:4]
    with open(TABLE, encoding="utf-8") as source:
        rows = table.read_table(source.read())
    for number, (name, steps) in enumerate(rows, 1):
        slug = re.sub(r"\W+", "_", name).strip("_")
        setattr(Rows, f"test_row_{number:03d}_{slug}", row_test(name, steps))
    unittest.main()
