// SPDX-License-Identifier: MIT
#include "calc/filter.h"

namespace calc {

// Only the comma's answer depends on the text: "12" lets it pass, while "" and "1,5" give 0;
// digits and backspace pass regardless.
std::int16_t FilterKey(std::int16_t code, std::u16string_view text)
{
    constexpr std::int16_t dropped = 0;
    constexpr std::int16_t backspace = 8;
    constexpr std::int16_t comma = 44;
    const bool digit = code >= 48 && code <= 57;

    if (code == comma)
        return !text.empty() && text.find(u',') == std::u16string_view::npos ? comma : dropped;
    return digit || code == backspace ? code : dropped;
}

} // namespace calc
