#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page tool (bake_page) built for the build machine, under the sanitizers in their build:
it writes the same page twice to the byte (the release's zip relies on it), with every control of
the table once, a rule for the place of each, and a manifest whose icons are the given files at
their sizes; told something it cannot use, it stops with a message and a failing status.

usage: bake_page_test.py BAKE_PAGE IMAGES_DIR SCRATCH_DIR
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

BAKE_PAGE = IMAGES = SCRATCH = None
ICONS = ["icon_16.png", "icon_32.png", "icon_192.png", "icon_512.png"]
OUTPUTS = ["index.html", "frm317.css", "manifest.webmanifest"]


def bake(site, **changed):
    """Runs the tool as the build does, into the folder site; returns the finished process."""
    arguments = {
        "site": site,
        "texts": os.path.join(site, "texts.txt"),
        "description": "Berechnungen rund um den Schaltkreis der Serie 317",
        "densities": "1|2|3",
        "icons": "|".join(os.path.join(IMAGES, icon) for icon in ICONS),
        "bold": "fonts/bold.woff2",
        "regular": "fonts/regular.woff2",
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

    def test_the_manifest_names_the_icons_at_their_sizes(self):
        icons = json.loads(self.read("manifest.webmanifest"))["icons"]
        sizes = {}
        for icon in ICONS:
            with open(os.path.join(IMAGES, icon), "rb") as png:
                header = png.read(24)
            width, height = int.from_bytes(header[16:20], "big"), int.from_bytes(
                header[20:24], "big"
            )
            sizes["images/" + icon] = f"{width}x{height}"
        self.assertEqual({i["src"]: i["sizes"] for i in icons}, sizes)

    def test_stops_with_a_message_on_what_it_cannot_use(self):
        site = os.path.join(SCRATCH, "bad")
        os.makedirs(site)
        for changed, message in [
            ({"icons": os.path.join(IMAGES, "constant_voltage.jpg")}, "not a PNG"),
            ({"densities": "2|3"}, "densities must start with 1"),
            ({"bold": None}, "missing bold="),
            ({"texts": os.path.join(SCRATCH, "missing", "texts.txt")}, "cannot write"),
        ]:
            with self.subTest(message):
                done = bake(site, **changed)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(message, done.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    BAKE_PAGE, IMAGES, SCRATCH = sys.argv[1:4]
    del sys.argv[1:4]
    unittest.main()
