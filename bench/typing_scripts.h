// SPDX-License-Identifier: MIT
#pragma once

// What the keystroke benchmarks type into each group, the same on every front end. Each script
// types a value into a field and erases it again, so that every keystroke changes a text; u'\b'
// is backspace.

#include <array>

namespace bench {

struct Script
{
    const char *field;
    const char16_t *keys;
};

inline constexpr std::array<Script, 5> kVoltageScripts { {
    { "txtVin", u"12" },
    { "txtILmax", u"1,5" },
    { "txtR2", u"480\b\b\b" },
    { "txtVout", u"5,04\b\b\b\b" },
    { "txtIadj", u"\b\b100\b\b\b50" },
} };

inline constexpr std::array<Script, 5> kCurrentScripts { {
    { "txtVinC", u"15" },
    { "txtVoutC", u"5" },
    { "txtR1C", u"125\b\b\b" },
    { "txtILC", u"0,5\b\b\b" },
    { "txtVrefC", u"\b\b\b\b1,3\b\b\b1,25" },
} };

} // namespace bench
