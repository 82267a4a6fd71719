// SPDX-License-Identifier: MIT
#pragma once

// The page that is the window frm317: its head (caption, icon, fonts, script, security policy)
// and its body, the window with every control of the layout table, drawn in the window's colours
// and scaled to the viewport as a whole.

#include "frontends/web/fonts.h"
#include "frontends/web/pictures.h"

#include <string>
#include <vector>

namespace page {

// What the build provides besides the table.
struct Build
{
    std::vector<int> pictureDensities; // 1 first
    std::vector<Icon> icons;
    FaceFiles faces;
};

// index.html.
[[nodiscard]] std::string pageMarkup(const Build &build);

// frm317.css, the page's one style sheet.
[[nodiscard]] std::string pageStyle(const Build &build);

} // namespace page
