// SPDX-License-Identifier: MIT
#pragma once

// Field text <-> double. The decimal separator is always the comma and the minus sign the ASCII
// "-", whatever the process locale, so the start text "1,25", the keystroke filter and the
// written results agree on every system.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace calc {

// A step of a recalculation gives a finite double, or nothing when it fails: an unreadable text
// or an arithmetic step whose result is not finite. A failure carries nothing; the recalculation
// stops at it and empties its dissipation. No exception is involved, so the calculators build
// without exception support.

// Reads an optional "-", then digits with at most one comma, at least one digit in all. Anything
// else, and a magnitude beyond the range of a double, gives nothing. Correctly rounded; a value
// too small for a double reads as zero or a subnormal. Linear in the text's length.
[[nodiscard]] std::optional<double> TextToNumber(std::u16string_view text);

// Writes value with as many decimals as pattern has zeros after its "." ("0.0", "0.00",
// "0.000"), correctly rounded, without grouping; "-" before a negative value unless it rounds to
// zero. value must be finite.
[[nodiscard]] std::u16string NumberToText(double value, std::string_view pattern);

// The arithmetic guard: passes a finite result through and gives nothing for an infinity or a
// NaN, which is what an invalid operation, a division by zero or an overflow leaves when the
// operands are finite.
[[nodiscard]] inline std::optional<double> guarded(double result)
{
    if (!std::isfinite(result))
        return std::nullopt;
    return result;
}

} // namespace calc
