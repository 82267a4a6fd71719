#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page tool (bake_page) built for the build machine, under the sanitizers in their build:
it writes the same page twice to the byte (the release's zip relies on it), with every control of
the table once, a rule for the place of each, its templates filled without their comments, and a
manifest whose icons are the table's files at their sizes; told something it cannot use, it
stops with a message and a failing status.

usage: bake_page_test.py BAKE_PAGE TEMPLATES_DIR IMAGES_DIR SCRATCH_DIR
"""

import filecmp
import html.parser
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import unittest

from PIL import Image

BAKE_PAGE = TEMPLATES = IMAGES = SCRATCH = None
ICON_SIZES = [16, 32, 192, 512]
OUTPUTS = ["index.html", "frm317.css", "manifest.webmanifest"]


def bake(site, **changed):
    """Runs the tool as the build does, into the folder site; returns the finished process."""
    arguments = {
        "templates": TEMPLATES,
        "site": site,
        "style": os.path.join(site, "frm317.css"),
        "texts": os.path.join(site, "texts.txt"),
        "display_name": "Regler 317",
        "description": "Berechnungen rund um den Schaltkreis der Serie 317",
        "densities": "1|2|3",
        "icons": "|".join(str(size) for size in ICON_SIZES),
        "bold": "fonts/bold.woff2",
        "regular": "fonts/regular.woff2",
        "onefile": "regler317-1.00.html",
    }
    arguments.update(changed)
    return subprocess.run(
        shlex.split(os.environ.get("REGLER317_EMULATOR", ""))
        + [BAKE_PAGE]
        + [f"{k}={v}" for k, v in arguments.items() if v is not None],
        capture_output=True,
        text=True,
    )


class Ids(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.ids = []

    def handle_starttag(self, tag, attrs):
        self.ids += [value for name, value in attrs if name == "id"]


class BakePage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(SCRATCH, ignore_errors=True)
        cls.sites = [os.path.join(SCRATCH, f"site{n}") for n in (1, 2)]
        for site in cls.sites:
            os.makedirs(site)
            done = bake(site)
            if done.returncode != 0:
                raise AssertionError(f"bake_page failed: {done.stderr}")

    def read(self, name):
        with open(os.path.join(self.sites[0], name), encoding="utf-8") as file:
            return file.read()

    def test_writes_the_same_page_twice(self):
        for name in OUTPUTS + ["texts.txt"]:
            self.assertTrue(filecmp.cmp(*(os.path.join(s, name) for s in self.sites), False), name)

    def test_every_control_once_with_a_place(self):
        parser = Ids()
        parser.feed(self.read("index.html"))
        controls = [i for i in parser.ids if i != "frm317"]
        self.assertEqual(len(controls), 77)
        self.assertEqual(len(set(controls)), 77)
        placed = set(re.findall(r"^#(\w+) \{ left: ", self.read("frm317.css"), re.M))
        flags = {"bolR", "bolV", "bolRc", "bolIc"}
        self.assertEqual(placed, set(controls) - flags)

    def test_fills_its_templates_and_leaves_their_comments_out(self):
        for name, comment in [("index.html", "<!--"), ("frm317.css", "/*")]:
            with self.subTest(name):
                text = self.read(name)
                self.assertNotRegex(text, r"@[A-Z0-9_]+@")
                self.assertNotIn(comment, text)
        self.assertIn(
            "<title>Berechnungen zum Einsatz der Serie 317-ICs</title>", self.read("index.html")
        )
        manifest = json.loads(self.read("manifest.webmanifest"))
        self.assertEqual(manifest["name"], "Berechnungen zum Einsatz der Serie 317-ICs")
        self.assertEqual(manifest["short_name"], "Regler 317")
        self.assertEqual(manifest["theme_color"], "#ffc080")

    def test_the_manifest_names_the_icons_at_their_sizes(self):
        icons = json.loads(self.read("manifest.webmanifest"))["icons"]
        sizes = {}
        for size in ICON_SIZES:
            icon = f"icon_{size}.png"
            with Image.open(os.path.join(IMAGES, icon)) as png:
                sizes["images/" + icon] = "{}x{}".format(*png.size)
        self.assertEqual({i["src"]: i["sizes"] for i in icons}, sizes)

    def test_stops_with_a_message_on_what_it_cannot_use(self):
        site = os.path.join(SCRATCH, "bad")
        os.makedirs(site)
        # A template that names what the table does not give.
        misnamed = os.path.join(SCRATCH, "misnamed")
        shutil.copytree(TEMPLATES, misnamed)
        with open(os.path.join(misnamed, "index.html.in"), "a", encoding="utf-8") as page:
            page.write("<p>@CAPTON@</p>\n")
        for changed, message in [
            ({"icons": "16|x"}, "not a number in icons=: x"),
            ({"templates": misnamed}, "names @CAPTON@"),
            ({"templates": os.path.join(SCRATCH, "missing")}, "cannot read"),
            ({"densities": "2|3"}, "densities must start with 1"),
            ({"bold": None}, "missing bold="),
            ({"display_name": None}, "missing display_name="),
            ({"texts": os.path.join(SCRATCH, "missing", "texts.txt")}, "cannot write"),
        ]:
            with self.subTest(message):
                done = bake(site, **changed)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(message, done.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    BAKE_PAGE, TEMPLATES, IMAGES, SCRATCH = sys.argv[1:5]
    del sys.argv[1:5]
    unittest.main()
