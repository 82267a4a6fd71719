// SPDX-License-Identifier: MIT
// Field texts and written results: reading never does anything but give a finite double or
// nothing, accepts exactly the grammar, and agrees with the C library; writing gives the written
// grammar and reads back to the value.

#include "calc/numbers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char *what, std::u16string_view text)
{
    std::fprintf(stderr, "fuzz_numbers: %s\n  text (%zu units): '", what, text.size());
    for (char16_t c : text.substr(0, 400)) {
        if (c >= 0x20 && c < 0x7F)
            std::fputc(static_cast<char>(c), stderr);
        else
            std::fprintf(stderr, "\\u%04X", static_cast<unsigned>(c));
    }
    std::fprintf(stderr, "%s'\n", text.size() > 400 ? "..." : "");
    __builtin_trap();
}

struct Shape
{
    bool readable = false; // "-"?, digits with at most one ",", at least one digit
    std::size_t significantIntDigits = 0; // integer digits after the leading zeros
    std::string c; // the same number as strtod reads it in the C locale
};

Shape shapeOf(std::u16string_view text)
{
    Shape shape;
    std::size_t pos = 0;
    if (!text.empty() && text.front() == u'-') {
        shape.c.push_back('-');
        ++pos;
    }
    bool comma = false;
    std::size_t digits = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t ch = text[pos];
        if (ch >= u'0' && ch <= u'9') {
            ++digits;
            if (!comma && (shape.significantIntDigits > 0 || ch != u'0'))
                ++shape.significantIntDigits;
            shape.c.push_back(static_cast<char>(ch));
        } else if (ch == u',' && !comma) {
            comma = true;
            shape.c.push_back('.');
        } else {
            return {};
        }
    }
    shape.readable = digits > 0;
    return shape;
}

void checkRead(std::u16string_view text)
{
    const Shape shape = shapeOf(text);
    // The fuzzer never sets a locale, so strtod reads "." in the C locale; it is correctly
    // rounded for any number of digits and the reference for the value and for overflow.
    const double reference = shape.readable ? std::strtod(shape.c.c_str(), nullptr) : 0.0;
    const std::optional<double> read = calc::TextToNumber(text);
    if (!read) {
        // 308 significant integer digits stay below 1e308, well inside the range of a double.
        if (shape.readable && shape.significantIntDigits <= 308)
            fail("a text of the grammar with a small magnitude does not read", text);
        if (shape.readable && std::isfinite(reference))
            fail("a text of the grammar within the range of a double does not read", text);
        return;
    }
    const double value = *read;
    if (!std::isfinite(value))
        fail("TextToNumber gave a value that is not finite", text);
    if (!shape.readable)
        fail("TextToNumber read a text outside the grammar", text);
    if (value != reference || std::signbit(value) != std::signbit(reference))
        fail("TextToNumber differs from the correctly rounded value", text);
}

void checkWrite(double value)
{
    const struct
    {
        const char *pattern;
        int decimals;
    } patterns[] = { { "0.0", 1 }, { "0.00", 2 }, { "0.000", 3 } };

    for (const auto &[pattern, decimals] : patterns) {
        const std::u16string text = calc::NumberToText(value, pattern);

        const bool minus = !text.empty() && text.front() == u'-';
        const std::size_t comma = text.find(u',');
        const std::size_t first = minus ? 1 : 0;
        if (comma == std::u16string::npos || comma == first
            || text.size() - comma - 1 != static_cast<std::size_t>(decimals))
            fail("NumberToText wrote a text outside the written grammar", text);
        bool nonZero = false;
        for (std::size_t i = first; i < text.size(); ++i) {
            if (i == comma)
                continue;
            if (text[i] < u'0' || text[i] > u'9')
                fail("NumberToText wrote a text outside the written grammar", text);
            nonZero = nonZero || text[i] != u'0';
        }
        if (minus != (std::signbit(value) && nonZero))
            fail("NumberToText wrote the sign wrongly", text);

        // printf rounds the exact binary value to nearest, ties to even, as correct rounding does.
        char c[400];
        std::snprintf(c, sizeof c, "%.*f", decimals, value);
        std::u16string expected(c, c + std::strlen(c));
        expected[expected.find(u'.')] = u',';
        if (!nonZero && expected.front() == u'-')
            expected.erase(0, 1);
        if (text != expected)
            fail("NumberToText is not correctly rounded", text);

        const std::optional<double> read = calc::TextToNumber(text);
        if (!read)
            fail("a written text does not read back", text);
        const double back = *read;
        // The text is the value rounded to the decimals: off by at most half a unit of its last
        // decimal. Reading it rounds once more, by half an ulp of the text's value (none for a zero
        // text). A non-zero text is at most twice the value, so it lies in a binade no higher than
        // the next one, whose ulp is twice value's: the second rounding is at most one ulp of
        // value. Near DBL_MAX the written text is exact, so an infinite ulp there does no harm.
        // The bound itself is computed in doubles: one step up covers the rounding of 10^-d and of
        // the sum, and |back - value| is exact or rounded monotonically, so it cannot cross a
        // bound that the true difference stays within.
        const double magnitude = std::fabs(value);
        const double ulp = std::nextafter(magnitude, INFINITY) - magnitude;
        const double bound = std::nextafter(0.5 * std::pow(10.0, -decimals) + ulp, INFINITY);
        if (!(std::fabs(back - value) <= bound))
            fail("a written text reads back too far from the value", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::u16string pairs;
    pairs.reserve(size / 2);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        pairs.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    checkRead(pairs);

    // One byte a unit: ASCII number texts are far easier to reach this way.
    checkRead(std::u16string(data, data + size));

    if (size >= sizeof(double)) {
        double value = 0.0;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value))
            checkWrite(value);
    }
    return 0;
}
