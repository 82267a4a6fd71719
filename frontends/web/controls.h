// SPDX-License-Identifier: MIT
#pragma once

// Every control of the layout table as an element of the page, named as in the table, with its
// text, tooltip and accessible name, and its place, size and font in the page's style sheet.

#include "layout/layout.h"

#include <string>
#include <vector>

namespace page {

// The elements of every control. The fields and buttons come in the table's focus order, so that
// Tab walks them in that order; the labels and pictures before them, group by group, which is
// how a screen reader reads them; the hidden flags last. Places are the style sheet's, so the
// order changes nothing on the screen.
[[nodiscard]] std::string controlsMarkup(const std::vector<int> &pictureDensities);

// The rules that give each control its place and size, and each kind of control its look.
[[nodiscard]] std::string controlsStyle();

// Every text that the controls show, the start texts and what the calculators write included.
[[nodiscard]] std::string shownTexts();

} // namespace page
