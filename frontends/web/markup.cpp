// SPDX-License-Identifier: MIT
#include "frontends/web/markup.h"

#include <cstdio>

namespace page {

std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string attribute(std::string_view name, std::string_view value)
{
    return " " + std::string(name) + "=\"" + escaped(value) + "\"";
}

std::string windowUnit()
{
    // The dynamic viewport height: what stays visible while a phone's browser shows its bars.
    return "min(100vw / " + std::to_string(layout::px(layout::kClientWidth)) + ", 100dvh / "
        + std::to_string(layout::px(layout::kClientHeight)) + ")";
}

std::string windowLength(double pixels)
{
    if (pixels == 0)
        return "0";
    char number[32];
    // Whole pixels as integers, the font sizes with four decimals at most.
    std::snprintf(number, sizeof number, "%.4g", pixels);
    return "calc(" + std::string(number) + " * var(--u))";
}

std::string hexColour(layout::Rgb colour)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (const int c : { colour.r, colour.g, colour.b }) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

} // namespace page
