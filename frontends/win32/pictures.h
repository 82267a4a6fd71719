// SPDX-License-Identifier: MIT
#pragma once

// The circuit pictures and the program's icon, embedded as resources (resources.h, baked at build
// time by bake_images.py from the drawings in layout/images).

#include "frontends/win32/gdi.h"
#include "layout/layout.h"

#include <windows.h>

namespace win32 {

struct Pictures
{
    Bitmap constantVoltage, constantCurrent;

    // Both pictures loaded.
    [[nodiscard]] bool complete() const { return constantVoltage && constantCurrent; }
    // The bitmap of a picture of the table, or nullptr.
    [[nodiscard]] HBITMAP of(layout::Picture picture) const;
};

// The embedded picture of a resource id (resources.h) as a 32-bit top-down DIB section, or an
// empty holder where the resource is missing or broken.
[[nodiscard]] Bitmap loadPicture(HINSTANCE instance, int id);

// The pictures for a screen of dpi: the 1x drawings at 96 dpi, the 2x drawings up to 192 dpi and
// the 3x drawings above, so that up to 288 dpi no picture is blown up. A member is empty where
// its resource is missing or broken.
[[nodiscard]] Pictures loadPictures(HINSTANCE instance, UINT dpi);

// Draws a picture into its owner-drawn box: at its natural size, or the drawing of the next density
// up brought down to the box on screens between.
void drawPicture(const DRAWITEMSTRUCT &item, HBITMAP bitmap);

// The program's icon for a screen of dpi, or an empty holder where the resource is missing.
// ICON_BIG is the icon as drawn, as on Linux: 70 x 72 at 96 dpi, its 2x drawing on denser screens.
// ICON_SMALL, the title bar's, is the square of the size Windows draws there at that density; the
// .ico holds those of 96 to 288 dpi (100 % to 300 % in steps of 25 %), which thus come as drawn,
// and for other densities Windows scales the nearest smaller square.
[[nodiscard]] Icon loadIcon(HINSTANCE instance, WPARAM which, UINT dpi);

} // namespace win32
