#pragma once

// Field text <-> double. The decimal separator is always the comma and the minus sign the ASCII
// "-", whatever the process locale, so the start text "1,25", the keystroke filter and the
// written results agree on every system.

#include <cmath>
#include <exception>
#include <string>
#include <string_view>

namespace calc {

// A failed step of a recalculation: an unreadable text or an arithmetic step whose result is not
// a finite double. It carries nothing; the recalculation that catches it empties its dissipation.
class CalcError : public std::exception
{
public:
    [[nodiscard]] const char *what() const noexcept override { return "calculation error"; }
};

// Reads an optional "-", then digits with at most one comma, at least one digit in all. Anything
// else, and a magnitude beyond the range of a double, throws CalcError. Correctly rounded; a
// value too small for a double reads as zero or a subnormal. Linear in the text's length.
[[nodiscard]] double TextToNumber(std::u16string_view text);

// Writes value with as many decimals as pattern has zeros after its "." ("0.0", "0.00",
// "0.000"), correctly rounded, without grouping; "-" before a negative value unless it rounds to
// zero. value must be finite.
[[nodiscard]] std::u16string NumberToText(double value, std::string_view pattern);

// The arithmetic guard: passes a finite result through and throws CalcError on an infinity or a
// NaN, which is what an invalid operation, a division by zero or an overflow leaves when the
// operands are finite.
[[nodiscard]] inline double guarded(double result)
{
    if (!std::isfinite(result))
        throw CalcError();
    return result;
}

} // namespace calc
