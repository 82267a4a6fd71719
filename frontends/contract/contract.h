// SPDX-License-Identifier: MIT
#pragma once

// What the table runner (table.py) does on a front end's real window, through a small driver
// that each front end's tests implement on it and the player (player.h) plays.

#include "calc/form.h"
#include "frontends/contract/keys.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace contract {

class Driver
{
public:
    using Key = contract::Key;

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

[[nodiscard]] constexpr std::optional<Driver::Key> keyNamed(std::string_view name)
{
    for (const auto &[keyName, key] : kKeyNames)
        if (keyName == name)
            return key;
    return std::nullopt;
}

} // namespace contract
