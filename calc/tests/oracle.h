// SPDX-License-Identifier: MIT
#pragma once

// What the tests of every layer expect of the groups, computed afresh from field texts.

#include "calc/numbers.h"

#include <optional>
#include <string>
#include <string_view>

namespace oracle {

// The dissipation of a group from the texts its fields hold now: current * (vin - vout), or
// nothing where a text does not read or a step is not finite.
inline std::optional<double> dissipation(
    std::u16string_view current, std::u16string_view vin, std::u16string_view vout)
{
    const std::optional<double> il = calc::TextToNumber(current);
    const std::optional<double> in = calc::TextToNumber(vin);
    const std::optional<double> out = calc::TextToNumber(vout);
    if (!il || !in || !out)
        return std::nullopt;
    const std::optional<double> drop = calc::guarded(*in - *out);
    if (!drop)
        return std::nullopt;
    return calc::guarded(*il * *drop);
}

// The same as the dissipation field writes it, or the empty text.
inline std::u16string dissipationText(
    std::u16string_view current, std::u16string_view vin, std::u16string_view vout)
{
    const std::optional<double> power = dissipation(current, vin, vout);
    return power ? calc::NumberToText(*power, "0.0") : std::u16string();
}

inline bool readable(std::u16string_view text) { return calc::TextToNumber(text).has_value(); }

} // namespace oracle
