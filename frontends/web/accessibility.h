// SPDX-License-Identifier: MIT
#pragma once

// The page as assistive technology sees it, from the layout table: every field, button and
// picture named as on the desktop by the table's accessible name, and described by its tooltip,
// which the browser takes from the title. The members of a quantity row other than its field (the
// letter, the subscript, the "=" and the unit) are hidden: the field's name says what they say,
// and read one by one they are only fragments.

#include "layout/layout.h"

#include <string>
#include <string_view>

namespace page {

// Whether the control is a member of a quantity row other than its field.
[[nodiscard]] bool isRowFragment(std::string_view name);

// The attributes that name, describe or hide the control.
[[nodiscard]] std::string accessibilityAttributes(const layout::Control &control);

} // namespace page
