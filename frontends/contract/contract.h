#pragma once

// What every front end's window must do the same way, as a table of cases over a small driver
// that each front end's tests implement on their real widgets. A case drives the window as a user
// does (focus, keys, clipboard) and reads back what the user would see.

#include "calc/form.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace contract {

class Driver
{
public:
    enum class Key : std::uint8_t {
        Enter,
        Escape,
        Tab,
        ShiftTab,
        Backspace,
        End, // the caret to the end of the text
        KeypadDecimal, // the decimal key of the numeric keypad
        SelectAll, // Ctrl+A
        Copy, // Ctrl+C
        Cut, // Ctrl+X
        Paste, // Ctrl+V
        Undo, // Ctrl+Z
    };

    Driver() = default;
    Driver(const Driver &) = delete;
    Driver &operator=(const Driver &) = delete;
    virtual ~Driver() = default;

    // The field's adapter, as the calculators see it.
    [[nodiscard]] virtual calc::TextField &field(std::string_view name) = 0;
    virtual void focus(std::string_view name) = 0;
    // The table name of the control that has the keyboard focus, or "" for none of them.
    [[nodiscard]] virtual std::string focused() = 0;
    // Types one character into the focused control, as a key of the keyboard would.
    virtual void type(char16_t character) = 0;
    virtual void press(Key key) = 0;
    virtual void setClipboard(std::u16string_view text) = 0;
    [[nodiscard]] virtual std::u16string clipboard() = 0;
    // The colour, 0xRRGGBB, of the field's interior as drawn, right of its text.
    [[nodiscard]] virtual std::uint32_t fieldColour(std::string_view name) = 0;
};

struct Case
{
    std::string_view name;
    // Runs the case on a window as it starts; returns what went wrong, nothing when it passed.
    std::vector<std::string> (*run)(Driver &driver);
};

// Every case, each with a unique name.
[[nodiscard]] const std::vector<Case> &cases();

} // namespace contract
