// SPDX-License-Identifier: MIT
#pragma once

// What the calculators need of the window: text fields and flag labels, nothing else.
//
// Change notification. Setting a field's text runs the field's change handler at once, nested
// inside the set, and also when the new text equals the old one. A user edit runs it after the
// text has changed. Each group relies on this: its recalculation writes result fields, and the
// change handlers of those fields must see the write while the recalculation is still running.
//
// The flags are hidden labels (FlagLabel) whose caption is "1" while set and "0" while clear. A
// handler sets its flag, recalculates and clears it again, so a result field's change handler that
// finds the opposite flag set knows the write came from the recalculation and does nothing:
//
//   user types into txtR1C      bolRc  bolIc  what runs
//   txtR1C change               "1"    "0"    CalcCurrent, step "IL from R1"
//     set txtILC (nested)       "1"    "0"    txtILC change sees bolRc set: returns
//     set txtPvC                "1"    "0"    (no handler)
//   back in txtR1C change       "0"    "0"    at rest: both flags clear
//
// The window implements these interfaces on real widgets; the tests on a recording fake.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace calc {

class TextField
{
public:
    using ChangeHandler = std::function<void()>;
    // Gets the typed character's code and returns it, or 0 to drop the keystroke.
    using KeyPressHandler = std::function<std::int16_t(std::int16_t)>;

    TextField() = default;
    TextField(const TextField &) = delete;
    TextField &operator=(const TextField &) = delete;
    virtual ~TextField() = default;

    [[nodiscard]] virtual std::u16string text() const = 0;
    // Replaces the text, then runs the change handler before returning, even when the text is
    // unchanged.
    virtual void setText(std::u16string_view text) = 0;

    void setChangeHandler(ChangeHandler handler) { m_change = std::move(handler); }
    void setKeyPressHandler(KeyPressHandler handler) { m_keyPress = std::move(handler); }

    // Called by implementations after a program write and after a user edit.
    void raiseChange() const
    {
        if (m_change)
            m_change();
    }
    // Called by implementations before a typed character reaches the text.
    [[nodiscard]] std::int16_t raiseKeyPress(std::int16_t code) const
    {
        return m_keyPress ? m_keyPress(code) : code;
    }

private:
    ChangeHandler m_change;
    KeyPressHandler m_keyPress;
};

// A flag: a hidden label whose caption the groups read and set.
class FlagLabel
{
public:
    FlagLabel() = default;
    FlagLabel(const FlagLabel &) = delete;
    FlagLabel &operator=(const FlagLabel &) = delete;
    virtual ~FlagLabel() = default;

    [[nodiscard]] virtual std::u16string caption() const = 0;
    virtual void setCaption(std::u16string_view caption) = 0;
};

} // namespace calc
