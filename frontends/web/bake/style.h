// SPDX-License-Identifier: MIT
#pragma once

// The page's style from the layout table: the rules of the style sheet that its template
// (frm317.css.in) leaves to the table. The window is scaled to the viewport as a whole, so every
// length is one of the window's pixels at 96 dpi times the window unit, or a share of the window.
//
// The page ships its own face with Arial's metrics, as the Linux package relies on Liberation
// Sans: a subset of Liberation Sans under a name of its own (the licence reserves the name for the
// unchanged font), bold for the table's bold and formula fonts and regular for the subscripts.

#include "layout/layout.h"

#include <string>
#include <string_view>

namespace bake {

// The two faces' files as the style sheet names them; the build puts the faces themselves in
// their place (subset_fonts.py).
struct FaceFiles
{
    std::string bold;
    std::string regular;
};

// The window unit in CSS: the length of one pixel of the window when the whole window is scaled to
// fit the viewport, as large as fits and never cropped.
[[nodiscard]] std::string windowUnit();

// The class that gives a control the table's font, "" for the bold of the window, which every
// control has unless its class says otherwise.
[[nodiscard]] std::string_view fontClass(layout::Font font);

// The faces, the window's size, font and colours, the font classes, and every control's place and
// size.
[[nodiscard]] std::string tableStyle(const FaceFiles &faces);

// A colour as "#rrggbb".
[[nodiscard]] std::string hexColour(layout::Rgb colour);

} // namespace bake
