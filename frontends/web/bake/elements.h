// SPDX-License-Identifier: MIT
#pragma once

// Every control of the layout table as an element of the page, named as in the table, with its
// text, tooltip and accessible name; its place, size and font come from the style sheet
// (style.h).
//
// As assistive technology sees them: every field, button and picture is named as on the desktop
// by the table's accessible name, and described by its tooltip, which the browser takes from the
// title. The members of a quantity row other than its field (the letter, the subscript, the "="
// and the unit) are hidden: the field's name says what they say, and read one by one they are
// only fragments.

#include <string>
#include <vector>

namespace bake {

// The elements of every control. The fields and buttons come in the table's focus order, so that
// Tab walks them in that order; the labels and pictures before them, group by group, which is
// how a screen reader reads them; the hidden flags last. Places are the style sheet's, so the
// order changes nothing on the screen. The pictures offer their drawings at the densities given
// (1 first, layout/images/<stem>.jpg, <stem>@2x.jpg and so on, copied to images/) and their
// vector pictures (<stem>.svg) where no drawing is large enough.
[[nodiscard]] std::string controlElements(const std::vector<int> &pictureDensities);

// Every text that the controls show, the start texts and what the calculators write included.
[[nodiscard]] std::string shownTexts();

} // namespace bake
