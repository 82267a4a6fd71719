// SPDX-License-Identifier: MIT
#pragma once

// What the keystroke benchmarks do, the same on every front end: their cases, what a round of
// each types and clicks, the order in which the two windows take it, and the checks after every
// round. A front end's benchmark gives the toolkit's part alone (see runKeystrokes): how each of
// its windows takes a key or a click, and how a keystroke is timed and its repaint counted.
//
// Every round starts from the same texts and every keystroke changes a text: each script types
// a value into a field and erases it again, or types one that the later scripts of the round
// calculate with and that the last scripts erase. u'\b' is backspace.

#include "bench/recorder.h"
#include "bench/rounds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bench {

struct Script
{
    const char *field;
    const char16_t *keys;
};

// A constant voltage round: Vin and ILmax typed, so that every change of Vout also changes the
// dissipation; R2 typed, which gives Vout; Vout erased and typed, which gives R2; Iadj erased and
// typed, which gives R2 again; then R2 erased, which empties Vout, and ILmax and Vin, which
// leaves every field as at the start.
inline constexpr std::array kVoltageScripts {
    Script { "txtVin", u"12" },
    Script { "txtILmax", u"1,5" },
    Script { "txtR2", u"480" }, // Vout 3,77
    Script { "txtVout", u"\b\b\b\b5,04" }, // R2 720,8
    Script { "txtIadj", u"\b\b100\b\b\b50" },
    Script { "txtR2", u"\b\b\b\b\b" },
    Script { "txtILmax", u"\b\b\b" },
    Script { "txtVin", u"\b\b" },
};

// A constant current round: Vin and Vout typed; R1 typed, which gives IL; IL erased and typed,
// which gives R1; Vref erased, typed and erased, which gives IL; then, while Vref is empty and
// neither of them gives the other, IL and R1 erased; Vref typed again, Vout and Vin erased.
inline constexpr std::array kCurrentScripts {
    Script { "txtVinC", u"15" },
    Script { "txtVoutC", u"5" },
    Script { "txtR1C", u"125" }, // IL 0,010
    Script { "txtILC", u"\b\b\b\b\b0,5" }, // R1 2,5
    Script { "txtVrefC", u"\b\b\b\b1,3\b\b\b" }, // IL 0,400, Vref empty
    Script { "txtILC", u"\b\b\b\b\b" },
    Script { "txtR1C", u"\b\b\b" },
    Script { "txtVrefC", u"1,25" },
    Script { "txtVoutC", u"\b" },
    Script { "txtVinC", u"\b\b" },
};

// A clearing round clicks ten times, each time after a '7' typed into the field to clear.
inline constexpr int kClicksPerRound = 10;

enum class Window : std::uint8_t { Program, Floor };

// A keystroke as both windows take it: the key, typed at the end of the field's text; whether
// the program's filter dropped it (the floor is told to drop it too); and the writes that the
// program made for it into its fields, in the form in which the floor makes them.
template <typename Writes> struct Key
{
    std::string_view field;
    char16_t key;
    bool dropped;
    Writes writes;
};

// A step of a clearing round: the key typed first, then the click and the writes it makes.
template <typename Writes> struct Clearing
{
    Key<Writes> typed;
    std::string_view button;
    Writes writes;
};

// The number of keystrokes per case that the command line asks for, 10,000 by default.
[[nodiscard]] int keystrokeCount(int argc, char **argv);

// The window's and the floor's texts of every field, in the order of Recorder::fieldNames(),
// against the recorder's; prints the first difference and returns false, if any. what names them
// in the message.
[[nodiscard]] bool sameTexts(const Recorder &recorder, const std::vector<std::u16string> &program,
    const std::vector<std::u16string> &floor, const char *what = "the window and the floor");

// The recorder's texts of every field, in the order of Recorder::fieldNames().
[[nodiscard]] std::vector<std::u16string> texts(const Recorder &recorder);

// Measures the four cases, each in rounds that both windows take in turn, prints their figures
// and returns true; or returns false as soon as a round leaves the windows' texts unlike the
// recorder's, or ends with other texts than it began with. The toolkit gives, for either Window:
//
//   using Writes = ...;             a step's writes into the floor's fields
//   Writes writes(const Step &) const;   made before the clock starts
//   void focus(Window, std::string_view field);   the field focused in the active window, with
//                                   the caret at the end of its text, unless it is so already
//   void type(Window, const Key<Writes> &);   the key's events into the focused field; the
//                                   floor drops a dropped key and makes the writes between the
//                                   key's press and its release
//   void click(Window, std::string_view button, const Writes &);   a click on the button,
//                                   which on the floor makes the writes
//   void measure(Window, Side &, action);   times action() with the repaint that it asks for
//                                   and adds the time and what was repainted to the figures
//   void endBlock(Window);          after the window's part of each round
//   std::u16string text(Window, std::string_view field) const;
template <typename Toolkit> bool runKeystrokes(Toolkit &toolkit, int count)
{
    using Writes = typename Toolkit::Writes;
    Recorder recorder;
    const auto key = [&](std::string_view field, char16_t c) {
        const Step step = recorder.type(field, c);
        return Key<Writes> { field, c, step.dropped, toolkit.writes(step) };
    };
    const auto windowTexts = [&](Window window) {
        std::vector<std::u16string> all;
        for (std::string_view name : Recorder::fieldNames())
            all.push_back(toolkit.text(window, name));
        return all;
    };
    // Each round's steps, made on the recorder, which must end with the texts it began with.
    bool sameStart = true;
    const auto makeRound = [&](auto &&makeSteps) {
        const std::vector<std::u16string> before = texts(recorder);
        auto steps = makeSteps();
        sameStart = sameStart && sameTexts(recorder, before, before, "the round's start");
        return steps;
    };
    const auto agree = [&] {
        return sameStart
            && sameTexts(recorder, windowTexts(Window::Program), windowTexts(Window::Floor));
    };
    std::vector<std::string> repaints;

    const auto typing = [&](const char *name, std::span<const Script> scripts) {
        Case figures(name);
        const auto typeAll = [&](Window window, Side &side, const std::vector<Key<Writes>> &keys) {
            for (const Key<Writes> &k : keys) {
                toolkit.focus(window, k.field);
                toolkit.measure(window, side, [&] { toolkit.type(window, k); });
            }
            toolkit.endBlock(window);
        };
        const bool done = figures.run(
            count,
            [&] {
                return makeRound([&] {
                    std::vector<Key<Writes>> keys;
                    for (const Script &script : scripts)
                        for (const char16_t *k = script.keys; *k; ++k)
                            keys.push_back(key(script.field, *k));
                    return keys;
                });
            },
            [&](const auto &keys) { typeAll(Window::Program, figures.program, keys); },
            [&](const auto &keys) { typeAll(Window::Floor, figures.floor, keys); },
            [&] { return agree(); });
        repaints.push_back(figures.repaintRow());
        return done;
    };

    const auto clearing = [&](const char *name, const char *button, const char *field) {
        Case figures(name);
        const auto clickAll = [&](Window window, Side &side,
                                  const std::vector<Clearing<Writes>> &steps) {
            for (const Clearing<Writes> &step : steps) {
                toolkit.focus(window, step.typed.field);
                toolkit.type(window, step.typed);
                toolkit.measure(
                    window, side, [&] { toolkit.click(window, step.button, step.writes); });
            }
            toolkit.endBlock(window);
        };
        const bool done = figures.run(
            std::max(1, count / 10),
            [&] {
                return makeRound([&] {
                    std::vector<Clearing<Writes>> steps;
                    for (int i = 0; i < kClicksPerRound; ++i) {
                        Key<Writes> typed = key(field, u'7');
                        steps.push_back(
                            { std::move(typed), button, toolkit.writes(recorder.click(button)) });
                    }
                    return steps;
                });
            },
            [&](const auto &steps) { clickAll(Window::Program, figures.program, steps); },
            [&](const auto &steps) { clickAll(Window::Floor, figures.floor, steps); },
            [&] { return agree(); });
        repaints.push_back(figures.repaintRow());
        return done;
    };

    Case::printHeader();
    const bool done = typing("constant voltage, typing", kVoltageScripts)
        && typing("constant current, typing", kCurrentScripts)
        && clearing("clear btC", "btC", "txtR2") && clearing("clear btCC", "btCC", "txtR1C");
    if (done) {
        std::printf("\n");
        Case::printRepaintHeader();
        for (const std::string &row : repaints)
            std::printf("%s", row.c_str());
    }
    return done;
}

} // namespace bench
