// SPDX-License-Identifier: MIT
#pragma once

// The window's fonts, from the faces and sizes the layout table names, at a density.

#include "frontends/win32/gdi.h"
#include "layout/layout.h"

#include <windows.h>

namespace win32 {

struct Fonts
{
    Font bold, formula;
    // The window's own font, which only the subscripts and the hidden flags show: the face of the
    // default GUI font, regular, at the table's subscript size (the default GUI font's own 8 points
    // would cut "Lmax" off).
    Font subscript;

    // Every font made.
    [[nodiscard]] bool complete() const { return bold && formula && subscript; }
    // The font of a control of the table.
    [[nodiscard]] HFONT of(layout::Font font) const;
};

// The fonts at dpi; a member is empty where its font cannot be made.
[[nodiscard]] Fonts makeFonts(UINT dpi);

} // namespace win32
