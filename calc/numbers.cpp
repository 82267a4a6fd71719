// SPDX-License-Identifier: MIT
#include "calc/numbers.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>

namespace calc {

std::optional<double> TextToNumber(std::u16string_view text)
{
    std::size_t pos = 0;
    const bool negative = !text.empty() && text.front() == u'-';
    if (negative)
        ++pos;

    // Validate and copy in one pass into the form std::from_chars reads: "[-]digits[.digits]".
    std::string ascii;
    ascii.reserve(text.size() + 2);
    if (negative)
        ascii.push_back('-');
    std::size_t intDigits = 0;
    std::size_t fracDigits = 0;
    bool comma = false;
    bool intNonZero = false;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos];
        if (c >= u'0' && c <= u'9') {
            if (comma) {
                ++fracDigits;
            } else {
                ++intDigits;
                intNonZero = intNonZero || c != u'0';
            }
            ascii.push_back(static_cast<char>(c));
        } else if (c == u',' && !comma) {
            comma = true;
            if (intDigits == 0)
                ascii.push_back('0'); // ",5" reads as 0.5
            ascii.push_back('.');
        } else {
            return std::nullopt;
        }
    }
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    if (comma && fracDigits == 0)
        ascii.pop_back(); // "5," reads as 5

    double value = 0.0;
    const char *first = ascii.data();
    const char *last = first + ascii.size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Without an exponent, a value below one can only underflow, one of at least one only
        // overflow.
        if (intNonZero)
            return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    if (ec != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::u16string NumberToText(double value, std::string_view pattern)
{
    assert(std::isfinite(value));
    const auto dot = pattern.find('.');
    const int decimals =
        dot == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - dot - 1);

    // The largest double has 309 integer digits; the patterns have at most three decimals.
    std::array<char, 400> buffer {};
    const auto [end, ec] = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    assert(ec == std::errc());
    (void)ec;

    std::u16string text;
    text.reserve(static_cast<std::size_t>(end - buffer.data()));
    bool allZero = true;
    for (const char *p = buffer.data(); p != end; ++p) {
        if (*p == '.') {
            text.push_back(u',');
        } else {
            allZero = allZero && (*p == '0' || *p == '-');
            text.push_back(static_cast<char16_t>(*p));
        }
    }
    // A negative value that rounds to zero is written as zero, not "-0,0".
    if (allZero && !text.empty() && text.front() == u'-')
        text.erase(0, 1);
    return text;
}

} // namespace calc
