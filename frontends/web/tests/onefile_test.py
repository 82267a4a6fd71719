#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The one-file page opened from disk (file://), alone in a folder of its own, in Debian's
headless Chromium: it computes; it asks for nothing but itself (every request DevTools sees is
the document or a data: URL inside it, and the browser's network log holds no request of the
page); it stores nothing; its security policy allows no inline script or style but its own, by
hash, and nothing breaks it. And the served page where its scripts cannot run (opened from disk,
scripts switched off) shows its note in the window's place instead of dead fields, while served
as usual it never shows it.

usage: onefile_test.py SITE ONEFILE   (the built page's folder, the one-file page)
"""

import base64
import hashlib
import json
import os
import re
import shutil
import sys
import tempfile
import unittest

from browser import Browser, Opened, Site, net_log_requests

SITE = ONEFILE = None
SCRIPTS_OFF = ["--blink-settings=scriptEnabled=false"]
# What the window shows of its own: 13 fields, 2 buttons, 2 pictures.
CONTROLS = 17

# Kept from the start of every page: whether the root ever had the class that shows the note
# for a page opened from disk.
WATCH_NOTE = """
window.fromDiskSeen = false;
new MutationObserver(() => {
  if (document.documentElement.classList.contains("from-disk")) window.fromDiskSeen = true;
}).observe(document, { subtree: true, attributes: true, attributeFilter: ["class"] });
"""


def policy(page):
    [content] = re.findall(r'<meta http-equiv="Content-Security-Policy" content="([^"]+)">', page)
    return {name: sources for name, *sources in (d.split() for d in content.split(";"))}


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


class OneFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="regler317-onefile-")
        cls.path = os.path.join(cls.scratch, os.path.basename(ONEFILE))
        shutil.copy(ONEFILE, cls.path)
        cls.url = Opened(cls.path).url
        with open(ONEFILE, encoding="utf-8") as page:
            cls.page = page.read()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_it_computes_asks_for_nothing_but_itself_and_stores_nothing(self):
        net_log = os.path.join(self.scratch, "net-log.json")
        with Browser(arguments=[f"--log-net-log={net_log}"], network=True) as b:
            b.requests()  # the browser's first tab's, before the page
            b.open(self.url)
            b.wait_until_attached()
            b.focus("txtR1C")
            b.type("5")
            self.assertEqual(b.text("txtILC"), "0,250")
            b.click("btCC")
            self.assertEqual(b.text("txtR1C"), "")
            b.wait_until_drawn()
            self.assertEqual(b.console_errors(), [])
            self.assertEqual(b.policy_violations(), [])
            stored = json.loads(
                b.driver.execute_async_script(
                    "const done = arguments[0];"
                    "Promise.all([indexedDB.databases(), caches.keys()]).then(([d, c]) =>"
                    " done(JSON.stringify({cookie: document.cookie, local: localStorage.length,"
                    " session: sessionStorage.length, databases: d, caches: c})))"
                )
            )
            self.assertEqual(
                stored, {"cookie": "", "local": 0, "session": 0, "databases": [], "caches": []}
            )
            usage = b.driver.execute_cdp_cmd("Storage.getUsageAndQuota", {"origin": "file://"})
            self.assertEqual(usage["usage"], 0)
            requests = b.requests()
        # DevTools sees every request of the page, data: URLs too, which never reach the
        # network: nothing but the document itself and what it holds.
        data = [url for url in requests if url.startswith("data:")]
        print(
            f"DevTools saw {len(requests)} requests, {len(data)} of them data: URLs",
            file=sys.stderr,
        )
        self.assertEqual([url for url in requests if not url.startswith("data:")], [self.url])
        # The page's requests carry its origin ("null" for a file); the browser's own say
        # "not an origin" or nothing.
        made = [
            u for u, origin in net_log_requests(net_log) if origin not in (None, "not an origin")
        ]
        self.assertEqual(made, [])

    def test_its_pictures_are_never_enlarged_bitmaps(self):
        # Viewport and device pixels to the CSS pixel: the bitmap only at 1x in the window's own
        # size or smaller, the vector picture wherever the bitmap would be enlarged.
        screens = {
            (473, 277, 1): "image/jpeg",
            (390, 844, 1): "image/jpeg",
            (390, 844, 3): "image/svg+xml",
            (474, 278, 1): "image/svg+xml",
            (1920, 1080, 1): "image/svg+xml",
        }
        with Browser() as b:
            for (width, height, scale), wanted in screens.items():
                b.set_viewport(width, height, scale)
                b.open(self.url)
                b.wait(
                    lambda: b.script(
                        "return [...document.images].every((i) => i.complete && i.naturalWidth)"
                    ),
                    "the pictures never showed",
                )
                shown = b.script(
                    "return [...document.images].map((i) => i.currentSrc.split(';')[0])"
                )
                with self.subTest(screen=(width, height, scale)):
                    self.assertEqual(shown, ["data:" + wanted] * 2)

    def test_its_policy_allows_its_own_inline_script_and_style_alone(self):
        sources = policy(self.page)
        scripts = re.findall(r"<script([^>]*)>(.*?)</script>", self.page, re.S)
        run = [text for attributes, text in scripts if 'type="module"' in attributes]
        self.assertEqual(len(run), 1, "one script that runs")
        # The rest are data blocks, which never run; no script is loaded from a file.
        for attributes, _ in scripts:
            self.assertNotIn("src=", attributes)
            self.assertRegex(attributes, r'type="(module|application/octet-stream)"')
        [style] = re.findall(r"<style>(.*?)</style>", self.page, re.S)
        self.assertEqual(sources["script-src"], [digest(run[0]), "'wasm-unsafe-eval'"])
        self.assertEqual(sources["style-src"], [digest(style)])
        self.assertEqual(sources["default-src"], ["'none'"])
        for name, allowed in sources.items():
            self.assertNotIn("'unsafe-inline'", allowed, name)
            self.assertNotIn("'self'", allowed, name)
        self.assertNotIn("style=", self.page)


class Note(unittest.TestCase):
    """Where the page's scripts cannot run, the note in the window's place, with the paragraph
    that says why; elsewhere never."""

    def look(self, url, scripts=True):
        with Browser(arguments=[] if scripts else SCRIPTS_OFF) as b:
            b.driver.execute_cdp_cmd(
                "Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_NOTE}
            )
            b.open(url)
            b.wait(lambda: b.script("return document.readyState === 'complete'"), "no load")
            if scripts and not url.startswith("file:"):
                b.wait_until_attached()
            shown = lambda selector: b.script(  # noqa: E731
                "return [...document.querySelectorAll(arguments[0])]"
                ".filter((e) => e.getClientRects().length).length",
                selector,
            )
            return {
                "note": shown("#frm317 > .note"),
                "why": [c for c in ("note-disk", "note-scripts") if shown("." + c)],
                "controls": shown("#frm317 > input, #frm317 > button, #frm317 img"),
                "text": b.script("return document.querySelector('.note').innerText"),
                "busy": b.script("return document.getElementById('frm317').ariaBusy"),
                "seen": b.script("return window.fromDiskSeen ?? null"),
            }

    def test_the_note_shows_where_the_scripts_cannot_run_and_only_there(self):
        onefile = os.path.basename(ONEFILE)
        with Site(SITE) as site:
            served_from_disk = Opened(os.path.join(SITE, "index.html")).url
            cases = [
                ("served", site.url, True, 0, []),
                ("served, scripts off", site.url, False, 1, ["note-scripts"]),
                ("from disk", served_from_disk, True, 1, ["note-disk"]),
                ("from disk, scripts off", served_from_disk, False, 1, ["note-scripts"]),
                ("the one file from disk", Opened(ONEFILE).url, True, 0, []),
                ("the one file, scripts off", Opened(ONEFILE).url, False, 1, ["note-scripts"]),
            ]
            for name, url, scripts, note, why in cases:
                with self.subTest(name):
                    seen = self.look(url, scripts)
                    self.assertEqual((seen["note"], seen["why"]), (note, why))
                    # Shown, it takes the window's place: no field, button or picture; it
                    # names the one-file page and the serve command.
                    self.assertEqual(seen["controls"], 0 if note else CONTROLS)
                    if note:
                        self.assertIn(onefile, seen["text"])
                        self.assertIn("tools/serve_web.sh", seen["text"])
                    if scripts:
                        # Not busy: its calculators are attached, or will never come.
                        self.assertIsNone(seen["busy"])
                        # Served, the note's switch never turned on, not even for a moment.
                        self.assertEqual(seen["seen"], name == "from disk")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE = sys.argv.pop(1)
    ONEFILE = sys.argv.pop(1)
    unittest.main()
