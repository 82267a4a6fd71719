// SPDX-License-Identifier: MIT
#pragma once

// Writing HTML and CSS from the table's texts and measures, for the page's build tool.

#include "layout/layout.h"

#include <string>
#include <string_view>

namespace page {

// text (UTF-8) as element content or the value of a quoted attribute.
[[nodiscard]] std::string escaped(std::string_view text);

// ' name="value"', the value escaped.
[[nodiscard]] std::string attribute(std::string_view name, std::string_view value);

// The window unit in CSS: the length of one pixel of the window when the whole window is scaled to
// fit the viewport, as large as fits and never cropped.
[[nodiscard]] std::string windowUnit();

// A length of the window in CSS: pixels of the window at 96 dpi, times the page's window unit,
// which scales the whole window to the viewport.
[[nodiscard]] std::string windowLength(double pixels);

// A colour as "#rrggbb".
[[nodiscard]] std::string hexColour(layout::Rgb colour);

// pixels at 96 dpi from points: a point is 1/72 inch.
constexpr double pointsToPixels(double points) { return points * 96.0 / 72.0; }

} // namespace page
