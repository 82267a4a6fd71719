#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page in Debian's headless Chromium against the behaviour table that the desktop windows
run too: every row on a fresh page, with real key and mouse events and the browser's clipboard.
Then the runner itself: it reports a wrong expectation with its step, and an unknown key or
control fails the row.

usage: behaviour_test.py SITE TABLE   (the built page's folder, behaviour.json)
"""

import re
import sys
import unittest

from behaviour_table import read_table, run_row
from browser import PageTest

TABLE = None


class Page(PageTest):
    """One browser for all rows; each row on a fresh load of the page."""

    def run_steps(self, steps):
        b = self.browser
        b.open(self.site.url)
        b.wait_until_attached()
        b.console_errors()
        failures = run_row(steps, b)
        return failures + [f"console error: {e}" for e in b.console_errors()]


class Rows(Page):
    """A test per row of the table, added below."""


def row_test(name, steps):
    def test(self):
        failures = self.run_steps(steps)
        self.assertFalse(failures, "\n" + "\n".join(failures))

    test.__doc__ = name
    return test


class Runner(Page):
    """The runner catches what it must: a wrong text, a wrong focus, unknown names."""

    def test_a_wrong_expectation_names_its_step_what_was_expected_and_what_was_seen(self):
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

    def test_unknown_names_end_the_row_with_a_failure(self):
        for step, failure in [
            (("key", "Ctrl+Q"), 'step 2 (key): unknown key "Ctrl+Q"'),
            (("key", "Hyper+A"), 'step 2 (key): unknown key "Hyper+A"'),
            (("key", "F1"), 'step 2 (key): unknown key "F1"'),
            (("key", "ctrl+a"), 'step 2 (key): unknown key "ctrl+a"'),
            (("focus", "Label1"), 'step 2 (focus): no control "Label1" takes the focus'),
            (("click", "txtR1"), 'step 2 (click): no button "txtR1"'),
            (("expect", {"bolR": ["0"]}), 'step 2 (expect): no field "bolR"'),
        ]:
            with self.subTest(step=step):
                steps = [("focus", "txtR2"), step, ("expect", {"txtR2": ["never"]})]
                self.assertEqual(self.run_steps(steps), [failure])


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PageTest.site_dir = sys.argv.pop(1)
    TABLE = sys.argv.pop(1)
    with open(TABLE, encoding="utf-8") as table:
        rows = read_table(table.read())
    for number, (name, steps) in enumerate(rows, 1):
        slug = re.sub(r"\W+", "_", name).strip("_")
        setattr(Rows, f"test_row_{number:03d}_{slug}", row_test(name, steps))
    unittest.main()
