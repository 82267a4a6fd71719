// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

namespace calc {

// The keystroke filter of every input field: digits, backspace (8) and one comma (44), but no
// comma into an empty field. Returns code when the keystroke may pass, 0 to drop it. Looks only at
// the code and the field's text before the keystroke, not at the caret or the selection.
[[nodiscard]] std::int16_t FilterKey(std::int16_t code, std::u16string_view text);

} // namespace calc
