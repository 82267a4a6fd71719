#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page as assistive technology and the keyboard meet it, in Debian's headless Chromium:
every field, button and picture named as on the desktop and described by its tooltip, in the
browser's own accessibility tree, with nothing else in it but the caption, the group headings
and the formula lines; no violation that axe-core finds; and every control reached, used and
shown focused with the keyboard alone.

usage: accessibility_test.py SITE AXE   (the built page's folder, served, or the one-file page,
                                        opened from disk; axe-core's axe.min.js)
"""

import io
import json
import os
import sys
import unittest

from PIL import Image, ImageChops

import window_table
from browser import PageTest

AXE = None

CAPTION = window_table.CAPTION
CV, CC = "Konstante Spannung", "Konstanter Strom"
# The names and descriptions of the desktop windows: each field's name says its group, quantity
# and unit; its description is its tooltip. Result fields are read-only.
FIELDS = {
    "txtIadj": (
        f"{CV}: Strom am Einstellanschluss Iadj in Mikroampere",
        "Dieser Wert liegt lt. Datenblatt typisch bei 50 \u00b5A (max bei 100 \u00b5A)",
    ),
    "txtR1": (
        f"{CV}: Widerstand R1 in Ohm",
        "Dieser Widerstand sollte konstant bleiben (ca. 240 Ohm)",
    ),
    "txtR2": (f"{CV}: Widerstand R2 in Ohm", "Widerstand zur Einstellung der Ausgangsspannung"),
    "txtVout": (f"{CV}: Ausgangsspannung Vout in Volt", "konstante Ausgangsspannung"),
    "txtILmax": (f"{CV}: maximaler Laststrom ILmax in Ampere", "maximaler Laststrom"),
    "txtVin": (f"{CV}: Eingangsspannung Vin in Volt", "Eingangsspannung"),
    "txtPV": (f"{CV}: Verlustleistung im IC PV in Watt", "Verlustleistung im IC"),
    "txtVrefC": (
        f"{CC}: Referenzspannung Vref in Volt",
        "interne Referenzspannung (1,20 V ... 1,30 V)",
    ),
    "txtR1C": (
        f"{CC}: Widerstand R1 in Ohm",
        "Widerstand zur Einstellung des konst. Ausgangsstromes",
    ),
    "txtILC": (f"{CC}: Ausgangsstrom IL in Ampere", "konstanter Ausgangsstrom"),
    "txtVinC": (f"{CC}: Eingangsspannung Vin in Volt", "Eingangsspannung"),
    "txtVoutC": (f"{CC}: Ausgangsspannung Vout in Volt", "Ausgangsspannung"),
    "txtPvC": (f"{CC}: Verlustleistung im IC Pv in Watt", "Verlustleistung im IC"),
}
RESULT_FIELDS = {"txtPV", "txtPvC"}
BUTTONS = {"btC": f"{CV} zur\u00fccksetzen", "btCC": f"{CC} zur\u00fccksetzen"}
PICTURES = {
    "Image1": "Schaltbild: 317 als Konstantspannungsquelle",
    "Image2": "Schaltbild: 317 als Konstantstromquelle",
}
# The only texts of the page outside its controls: the caption, the group headings and the
# formula lines. The labels of the quantity rows say nothing the fields' names do not.
TEXTS = [
    ("heading", CAPTION),
    ("StaticText", CAPTION),
    ("heading", CV),
    ("StaticText", CV),
    ("heading", CC),
    ("StaticText", CC),
    ("StaticText", "Vout = 1,25 * (1+ R2/R1) + Iadj * R2  (in V)"),
    ("StaticText", "IL = Vref / R1   (in A)"),
]
FOCUS_ORDER = (
    "txtVrefC txtR1C txtILC txtIadj txtR1 txtR2 txtVin txtVout txtPV txtILmax txtVinC txtPvC "
    "txtVoutC btC btCC"
).split()


# What a finger needs, in CSS pixels: a touch area of 24 x 24 (WCAG 2.2, target size).
TARGET = 24
# Every field's and button's touch area (the element's box) as [left, top, right, bottom], and
# the size it is drawn at (inside the margins --x across, --up and --down); and whether a grid of
# points over the touch area all reach that control. The browser hit-tests whole CSS pixels, so
# the grid keeps a pixel inside the edges; the areas' overlaps are measured exactly.
TOUCH_AREAS = """
return [...document.querySelectorAll("#frm317 > input, #frm317 > button")].map((e) => {
  const r = e.getBoundingClientRect(), style = getComputedStyle(e);
  const margin = (name) => parseFloat(style.getPropertyValue(`--${name}`));
  const drawn = [r.width - 2 * margin("x"), r.height - margin("up") - margin("down")];
  let reached = true;
  for (let i = 0; i <= 8; ++i)
    for (let j = 0; j <= 8; ++j) {
      const x = r.left + 1 + ((r.width - 2) * i) / 8, y = r.top + 1 + ((r.height - 2) * j) / 8;
      reached &&= document.elementFromPoint(x, y) === e;
    }
  return [e.id, [r.left, r.top, r.right, r.bottom], drawn, reached];
});
"""


def overlap(a, b):
    """The area two rectangles [left, top, right, bottom] share."""
    width = min(a[2], b[2]) - max(a[0], b[0])
    height = min(a[3], b[3]) - max(a[1], b[1])
    return max(0, width) * max(0, height)


def value(node, key):
    return node.get(key, {}).get("value")


class Page(PageTest):
    def setUp(self):
        self.browser.set_viewport(*window_table.CLIENT)
        self.browser.open(self.site.url)
        self.browser.wait_until_attached()

    def tree(self):
        """The accessibility tree from its root, as (element id, role, name, node, properties,
        children) with the element id None for nodes of no element with an id; the nodes that
        the browser ignores give way to their children."""
        driver = self.browser.driver
        nodes = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        by_id = {node["nodeId"]: node for node in nodes}

        def element_id(node):
            if "backendDOMNodeId" not in node:
                return None
            described = driver.execute_cdp_cmd(
                "DOM.describeNode", {"backendNodeId": node["backendDOMNodeId"]}
            )["node"]
            attributes = described.get("attributes", [])
            return dict(zip(attributes[::2], attributes[1::2])).get("id")

        def build(node):
            children = []
            for child in node.get("childIds", []):
                if child in by_id:
                    children += build(by_id[child])
            if node.get("ignored"):
                return children
            properties = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
            role, name = value(node, "role"), value(node, "name")
            return [(element_id(node), role, name, node, properties, children)]

        return build(nodes[0])[0]

    def controls(self):
        """The tree's nodes of elements with an id, by that id."""
        found = {}

        def walk(entry):
            if entry[0]:
                found[entry[0]] = entry
            for child in entry[5]:
                walk(child)

        walk(self.tree())
        return found

    def test_every_field_button_and_picture_is_named_as_on_the_desktop(self):
        controls = self.controls()
        for field, (name, description) in FIELDS.items():
            with self.subTest(field):
                _, role, seen, node, properties, _ = controls[field]
                self.assertEqual((role, seen), ("textbox", name))
                self.assertEqual(value(node, "description"), description)
                self.assertEqual(properties.get("readonly", False), field in RESULT_FIELDS)
                self.assertTrue(properties.get("focusable"))
        for button, name in BUTTONS.items():
            with self.subTest(button):
                _, role, seen, node, properties, _ = controls[button]
                self.assertEqual((role, seen), ("button", name))
                self.assertIn(value(node, "description"), (None, ""))
                self.assertTrue(properties.get("focusable"))
        for picture, name in PICTURES.items():
            with self.subTest(picture):
                self.assertEqual(controls[picture][1:3], ("image", name))
        # The hidden flags are not there at all.
        for flag in ("bolR", "bolV", "bolRc", "bolIc"):
            self.assertNotIn(flag, controls)

    def test_nothing_else_speaks_but_the_caption_headings_and_formula_lines(self):
        controls = set(FIELDS) | set(BUTTONS) | set(PICTURES)
        spoken = []

        def walk(entry):
            element, role, name, _, _, children = entry
            if element in controls:
                return  # named above; its text is its value or its caption
            if role not in ("RootWebArea", "main", "generic", "paragraph", "InlineTextBox"):
                spoken.append((role, name))
            for child in children:
                walk(child)

        walk(self.tree())
        self.assertEqual(sorted(spoken), sorted(TEXTS))

    def test_axe_core_finds_no_violation(self):
        b = self.browser
        with open(AXE, encoding="utf-8") as axe:
            source = axe.read()
        # The window's size, a phone's and a laptop's.
        for width, height in [window_table.CLIENT, (390, 844), (1280, 720)]:
            with self.subTest(viewport=f"{width}x{height}"):
                b.set_viewport(width, height)
                b.open(self.site.url)
                b.wait_until_attached()
                b.script(source)
                # Its default rules and its WCAG 2.2 rules, which it leaves off by default (the
                # target size among them).
                result = json.loads(
                    b.driver.execute_async_script(
                        "const done = arguments[0];"
                        "const rules = Object.fromEntries(axe.getRules(['wcag22a', 'wcag22aa'])"
                        " .map((r) => [r.ruleId, {enabled: true}]));"
                        "axe.run(document, {rules}).then((r) => done(JSON.stringify({"
                        " violations: r.violations.map((v) => ["
                        "  v.id, v.help, v.nodes.map((n) => n.target.join(' '))]),"
                        " passes: r.passes.map((p) => p.id)})),"
                        " (e) => done(JSON.stringify({error: String(e)})))"
                    )
                )
                self.assertNotIn("error", result)
                self.assertEqual(result["violations"], [])
                self.assertIn("target-size", result["passes"])

    def test_every_field_and_button_takes_a_touch_of_24_by_24(self):
        b = self.browser
        # A phone first, then the window's size and a laptop's.
        for width, height in [(390, 844), window_table.CLIENT, (1280, 720)]:
            with self.subTest(viewport=f"{width}x{height}"):
                b.set_viewport(width, height)
                b.open(self.site.url)
                b.wait_until_attached()
                areas = b.script(TOUCH_AREAS)
                for name, (left, top, right, bottom), (drawn_w, drawn_h), reached in areas:
                    print(
                        f"{width} x {height}: {name} drawn {drawn_w:.2f} x {drawn_h:.2f},"
                        f" touched {right - left:.2f} x {bottom - top:.2f}",
                        file=sys.stderr,
                    )
                    with self.subTest(control=name):
                        self.assertTrue(reached, "a touch in its area reaches something else")
                        self.assertGreaterEqual(min(right - left, bottom - top), TARGET)
                for i, (name, area, _, _) in enumerate(areas):
                    for other, other_area, _, _ in areas[i + 1 :]:
                        self.assertEqual(overlap(area, other_area), 0, f"{name} and {other}")
        b.set_viewport(*window_table.CLIENT)

    def test_the_keyboard_alone_reaches_uses_and_shows_every_control(self):
        b = self.browser
        # From the start: the focus in the first control, every control in turn by Tab.
        self.assertEqual(b.focused(), FOCUS_ORDER[0])
        before = self.screenshot()
        for name in FOCUS_ORDER[1:] + FOCUS_ORDER[:1]:
            b.press("Tab")
            self.assertEqual(b.focused(), name)
            with self.subTest(focus_shown=name):
                shot = self.screenshot()
                self.assertTrue(
                    self.ring_changes(name, before, shot),
                    f"{name} shows no focus around it",
                )
            before = shot
        # Typing, then a clear button pressed by Space, without the mouse.
        b.press("Tab")
        b.type("5")
        self.assertEqual([b.text("txtR1C"), b.text("txtILC")], ["5", "0,250"])
        for _ in FOCUS_ORDER[2:]:
            b.press("Tab")
        self.assertEqual(b.focused(), "btCC")
        b.press("Space")
        self.assertEqual([b.text("txtR1C"), b.text("txtILC")], ["", ""])
        self.assertEqual(b.focused(), "btCC")

    def screenshot(self):
        png = self.browser.driver.get_screenshot_as_png()
        return Image.open(io.BytesIO(png)).convert("RGB")

    def ring_changes(self, name, before, after):
        """Whether the band of 2 pixels around the control's box, where a focus ring shows,
        differs between the two screenshots (the caret inside the box does not count)."""
        left, top, right, bottom = (
            round(v)
            for v in self.browser.script(
                "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                "return [r.left, r.top, r.right, r.bottom]",
                name,
            )
        )
        band = (left - 2, top - 2, right + 2, bottom + 2)
        difference = ImageChops.difference(before.crop(band), after.crop(band))
        difference.paste((0, 0, 0), (2, 2, right - left + 2, bottom - top + 2))
        return difference.getbbox() is not None


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PageTest.site_dir = sys.argv.pop(1)
    AXE = sys.argv.pop(1)
    if not os.path.exists(AXE):
        sys.exit(f"FAIL: axe-core is not installed ({AXE}): run tools/deps.sh test")
    unittest.main()
