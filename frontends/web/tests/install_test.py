#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What the browser shows before the page is installed, in Debian's headless Chromium: it finds
nothing that stops or spoils installing (DevTools' installability errors, the manifest's parse
errors and warnings), and the manifest's description, categories and screenshots are there, the
screenshots a wide and a narrow one of the page's own files at their stated sizes, which show the
page as it is at those sizes (compared as the screenshot test compares the page with the desktop
window, with a pixel of leeway for the text's edges).

usage: install_test.py SITE   (the built page's folder)
"""

import io
import json
import os
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

from browser import PageTest
from screenshot_test import colour_difference, densest, leeway, not_orange

SOURCE = os.path.dirname(
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
)
DEFAULT_SITE = os.path.join("build", "web", "frontends", "web", "site")
# The manifest's screenshots by form factor, as tools/screenshot_web.py takes them: a laptop's
# window and a phone's, in CSS pixels at 1x.
SCREENSHOTS = {"wide": (1280, 720), "narrow": (390, 844)}


def page_shot(b, url, width, height):
    """The page at width x height as it starts, the focus taken off its field (no caret)."""
    b.set_viewport(width, height)
    b.open(url)
    b.wait_until_attached()
    b.wait_until_drawn()
    b.script("document.activeElement.blur()")
    return Image.open(io.BytesIO(b.driver.get_screenshot_as_png())).convert("RGB")


class Install(PageTest):
    def setUp(self):
        self.browser.set_viewport(*SCREENSHOTS["wide"])
        self.browser.open(self.site.url)
        self.browser.wait_until_attached()

    def manifest(self):
        with open(os.path.join(self.site_dir, "manifest.webmanifest"), encoding="utf-8") as file:
            return json.load(file)

    def test_chromium_finds_nothing_against_installing(self):
        driver = self.browser.driver
        errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
        self.assertEqual(errors["installabilityErrors"], [])
        manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(manifest["url"], self.site.url + "manifest.webmanifest")
        # The parse errors, warnings among them (critical false).
        self.assertEqual(manifest["errors"], [])
        self.assertEqual(json.loads(manifest["data"]), self.manifest())

    def test_it_describes_itself_before_installing(self):
        manifest = self.manifest()
        self.assertTrue(manifest["description"])
        self.assertNotIn(manifest["description"], (manifest["name"], manifest["short_name"]))
        self.assertIn("utilities", manifest["categories"])
        self.assertEqual(
            sorted(s["form_factor"] for s in manifest["screenshots"]), sorted(SCREENSHOTS)
        )

    def test_the_screenshots_show_the_page_at_their_sizes(self):
        for screenshot in self.manifest()["screenshots"]:
            form_factor = screenshot["form_factor"]
            with self.subTest(form_factor):
                width, height = SCREENSHOTS[form_factor]
                self.assertEqual(screenshot["sizes"], f"{width}x{height}")
                self.assertEqual(screenshot["type"], "image/png")
                self.assertTrue(screenshot["label"])
                with Image.open(os.path.join(self.site_dir, screenshot["src"])) as file:
                    self.assertEqual(file.format, "PNG")
                    shot = file.convert("RGB")
                self.assertEqual(shot.size, (width, height))
                page = page_shot(self.browser, self.site.url, width, height)
                self.assertShows(page, shot, form_factor)

    def test_the_screenshot_command_takes_them_as_they_are(self):
        script = os.path.join(SOURCE, "tools", "screenshot_web.py")
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([sys.executable, script, self.site_dir, folder], check=True)
            for form_factor, size in SCREENSHOTS.items():
                with self.subTest(form_factor):
                    name = f"web-{form_factor}.png"
                    with Image.open(os.path.join(folder, name)) as file:
                        taken = file.convert("RGB")
                    with Image.open(os.path.join(self.site_dir, "images", name)) as file:
                        shipped = file.convert("RGB")
                    self.assertEqual(taken.size, size)
                    self.assertShows(taken, shipped, form_factor)

    def assertShows(self, page, shot, form_factor):
        shapes, where = densest(leeway(not_orange(page), not_orange(shot)))
        colours = list(colour_difference(page, shot).getdata())
        off = sum(1 for v in colours if v >= 11)
        print(
            f"{form_factor}: {shapes} unmatched pixels in the 8 x 8 square at {where},"
            f" {off} pixels of another colour",
            file=sys.stderr,
        )
        self.assertLessEqual(shapes, 4, f"unmatched shapes around {where}")
        self.assertLessEqual(off, 50)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PageTest.site_dir = sys.argv.pop(1)
    unittest.main()
