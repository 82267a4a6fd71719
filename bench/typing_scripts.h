// SPDX-License-Identifier: MIT
#pragma once

// What the keystroke benchmarks do, the same on every front end: their cases, and what each types
// and clicks. Each script types a value into a field and erases it again, so that every keystroke
// changes a text; u'\b' is backspace.

#include "bench/rounds.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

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

// The keys of a typing round: each script's keys once, in order, each made by key(field, key).
template <typename MakeKey> auto scriptKeys(const std::array<Script, 5> &scripts, MakeKey key)
{
    std::vector<decltype(key(std::string_view {}, u' '))> keys;
    for (const Script &script : scripts)
        for (const char16_t *k = script.keys; *k; ++k)
            keys.push_back(key(script.field, *k));
    return keys;
}

// A clearing round clicks ten times, each time after typing something to clear.
inline constexpr int kClicksPerRound = 10;

// The steps of a clearing round: each a '7' typed into the field (key(field, u'7')) with the
// writes of the click that follows it (click(button)), made in that order.
template <typename MakeKey, typename Click>
auto clearingSteps(std::string_view field, std::string_view button, MakeKey key, Click click)
{
    std::vector<std::pair<decltype(key(field, u'7')), decltype(click(button))>> steps;
    for (int i = 0; i < kClicksPerRound; ++i) {
        auto typed = key(field, u'7');
        steps.emplace_back(std::move(typed), click(button));
    }
    return steps;
}

// The four cases under their names: typing(name, scripts) measures a group's typing, and
// clearing(name, button, field) a clear button's clicks after a key into the field. Each returns
// false once the windows no longer agree, which ends the run with false.
template <typename Typing, typename Clearing> bool runCases(Typing typing, Clearing clearing)
{
    Case::printHeader();
    return typing("constant voltage, typing", kVoltageScripts)
        && typing("constant current, typing", kCurrentScripts)
        && clearing("clear btC", "btC", "txtR2") && clearing("clear btCC", "btCC", "txtR1C");
}

} // namespace bench
