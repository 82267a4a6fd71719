// SPDX-License-Identifier: MIT
#pragma once

// The page's fonts, from the faces and sizes the layout table names. The page ships its own face
// with Arial's metrics, as the Linux package relies on Liberation Sans: a subset of Liberation
// Sans under a name of its own (the licence reserves the name for the unchanged font), bold for
// the table's bold and formula fonts and regular for the subscripts.

#include "layout/layout.h"

#include <string>
#include <string_view>

namespace page {

// Where the build put the two faces, relative to the page.
struct FaceFiles
{
    std::string bold;
    std::string regular;
};

// The @font-face rules of both faces.
[[nodiscard]] std::string fontFaceRules(const FaceFiles &files);

// The class that gives a control the table's font, and the rules of those classes.
[[nodiscard]] std::string_view fontClass(layout::Font font);
[[nodiscard]] std::string fontClassRules();

} // namespace page
