# SPDX-License-Identifier: MIT
"""The window's table (layout/layout.h) as the Python tests read it: the caption, the client
area's size, the colours, the icon's size and the places of the named controls of its fixed part,
so that no test writes them out again.

The values are read from the header's own lines (`constexpr int kClientWidth = 7095;`, a control
of kOthers as `.name = "btC", .x = 2400, .y = 3780, .width = 735, .height = 315`); a value that
cannot be found there stops the test that asks for it.
"""

import pathlib
import re

HEADER = pathlib.Path(__file__).resolve().parents[2] / "layout" / "layout.h"
_SOURCE = HEADER.read_text(encoding="utf-8")


def _find(pattern, what):
    match = re.search(pattern, _SOURCE)
    if not match:
        raise LookupError(f"{HEADER} has no {what}")
    return match.groups()


def number(name):
    """An integer constant of the header, such as kClientWidth."""
    return int(_find(rf"\b{name}\s*=\s*(\d+)\s*[,;]", name)[0])


def text(name):
    """A string constant of the header, such as kCaption."""
    return _find(rf'\b{name}\s*=\s*"([^"\\]*)"\s*;', name)[0]


def colour(name):
    """An Rgb constant of the header, such as kBackColour, as (r, g, b)."""
    return tuple(int(v) for v in _find(rf"\b{name}\s*\{{\s*(\d+),\s*(\d+),\s*(\d+)\s*\}}", name))


TWIPS_PER_PIXEL = number("kTwipsPerPixel")


def control(name):
    """The place of a control of the table's fixed part (kOthers), such as "btC", in pixels at 96
    dpi: (x, y, width, height)."""
    place = _find(
        rf'\.name\s*=\s*"{name}",\s*\.x\s*=\s*(\d+),\s*\.y\s*=\s*(\d+),'
        rf"\s*\.width\s*=\s*(\d+),\s*\.height\s*=\s*(\d+)",
        f"control {name}",
    )
    return tuple(int(v) // TWIPS_PER_PIXEL for v in place)


CAPTION = text("kCaption")
CLIENT = (number("kClientWidth") // TWIPS_PER_PIXEL, number("kClientHeight") // TWIPS_PER_PIXEL)
BACK_COLOUR = colour("kBackColour")
BUTTON_COLOUR = colour("kButtonColour")
ICON = (number("kIconWidth"), number("kIconHeight"))  # the window's icon at 96 dpi
