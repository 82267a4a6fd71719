// SPDX-License-Identifier: MIT
#pragma once

// What every front end's window must do the same way, over a small driver that each front end's
// tests implement on their real window. What a user sees is the behaviour table
// (behaviour.json, run by behaviour.h); what only the field adapters show (how often a change is
// raised, and what the handler sees then) are the cases here.

#include "calc/form.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace contract {

class Driver
{
public:
    // The keys the behaviour table presses.
    enum class Key : std::uint8_t {
        Backspace,
        Delete,
        Enter,
        KeypadEnter,
        Escape,
        Tab,
        ShiftTab,
        Home,
        End,
        Left,
        Right,
        Space,
        KeypadDecimal, // the decimal key of the numeric keypad
        Keypad5,
        CtrlA,
        CtrlC,
        CtrlX,
        CtrlV,
        CtrlZ,
        CtrlBackspace,
        CtrlKeypadDecimal,
        AltA,
    };

    Driver() = default;
    Driver(const Driver &) = delete;
    Driver &operator=(const Driver &) = delete;
    virtual ~Driver() = default;

    // The field's adapter, as the calculators see it.
    [[nodiscard]] virtual calc::TextField &field(std::string_view name) = 0;
    // A hidden flag's adapter.
    [[nodiscard]] virtual calc::FlagLabel &flag(std::string_view name) = 0;
    // The control takes the keyboard focus as the program would give it.
    virtual void focus(std::string_view name) = 0;
    // The table name of the control that has the keyboard focus, or "" for none of them.
    [[nodiscard]] virtual std::string focused() = 0;
    // Types one character (a code point; a lone surrogate as itself) into the focused control, as
    // one key of the keyboard would.
    virtual void type(char32_t character) = 0;
    virtual void press(Key key) = 0;
    // Clicks the button with the primary mouse button.
    virtual void click(std::string_view button) = 0;
    virtual void setClipboard(std::u16string_view text) = 0;
    [[nodiscard]] virtual std::u16string clipboard() = 0;
    // The colour, 0xRRGGBB, of the field's interior as drawn, right of its text.
    [[nodiscard]] virtual std::uint32_t fieldColour(std::string_view name) = 0;
};

// The keys by their names in the behaviour table.
inline constexpr std::array<std::pair<std::string_view, Driver::Key>, 22> kKeyNames { {
    { "Backspace", Driver::Key::Backspace },
    { "Delete", Driver::Key::Delete },
    { "Enter", Driver::Key::Enter },
    { "KeypadEnter", Driver::Key::KeypadEnter },
    { "Escape", Driver::Key::Escape },
    { "Tab", Driver::Key::Tab },
    { "Shift+Tab", Driver::Key::ShiftTab },
    { "Home", Driver::Key::Home },
    { "End", Driver::Key::End },
    { "Left", Driver::Key::Left },
    { "Right", Driver::Key::Right },
    { "Space", Driver::Key::Space },
    { "KeypadDecimal", Driver::Key::KeypadDecimal },
    { "Keypad5", Driver::Key::Keypad5 },
    { "Ctrl+A", Driver::Key::CtrlA },
    { "Ctrl+C", Driver::Key::CtrlC },
    { "Ctrl+X", Driver::Key::CtrlX },
    { "Ctrl+V", Driver::Key::CtrlV },
    { "Ctrl+Z", Driver::Key::CtrlZ },
    { "Ctrl+Backspace", Driver::Key::CtrlBackspace },
    { "Ctrl+KeypadDecimal", Driver::Key::CtrlKeypadDecimal },
    { "Alt+A", Driver::Key::AltA },
} };

[[nodiscard]] constexpr std::optional<Driver::Key> keyNamed(std::string_view name)
{
    for (const auto &[keyName, key] : kKeyNames)
        if (keyName == name)
            return key;
    return std::nullopt;
}

struct Case
{
    std::string_view name;
    // Runs the case on a window as it starts; returns what went wrong, nothing when it passed.
    std::vector<std::string> (*run)(Driver &driver);
};

// Every case, each with a unique name.
[[nodiscard]] const std::vector<Case> &cases();

} // namespace contract
