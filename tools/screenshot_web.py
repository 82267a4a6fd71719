#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Takes the screenshots that the page's manifest shows before it is installed, from the built
page in Debian's headless Chromium, as it starts: wide (a laptop's window, 1280 x 720) and narrow
(a phone's, 390 x 844), at 1x, into docs/web-wide.png and docs/web-narrow.png. web_install_test
compares them with the page at those sizes, so run this again when the page's look changes.

usage: tools/screenshot_web.py [SITE [FOLDER]]
       (default build/web/frontends/web/site, and docs/; the suite writes them elsewhere)
"""

import os
import sys

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path[:0] = [
    os.path.join(SOURCE, "tools", "testing"),
    os.path.join(SOURCE, "frontends", "web"),
    os.path.join(SOURCE, "frontends", "web", "tests"),
]

import install_test  # noqa: E402  (frontends/web/tests, for the sizes and the shot itself)
from browser import Browser, Site  # noqa: E402


def main():
    if len(sys.argv) > 3:
        sys.exit(__doc__)
    site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, install_test.DEFAULT_SITE)
    folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(SOURCE, "docs")
    with Site(site) as server, Browser() as b:
        for form_factor, (width, height) in install_test.SCREENSHOTS.items():
            shot = install_test.page_shot(b, server.url, width, height)
            path = os.path.join(folder, f"web-{form_factor}.png")
            shot.save(path, optimize=True)
            print(f"{path}: {width} x {height}")


if __name__ == "__main__":
    main()
