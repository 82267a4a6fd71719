// SPDX-License-Identifier: MIT
#pragma once

// The contract's driver on the real Win32 window: keys and mouse clicks go in through SendInput
// and the message loop with IsDialogMessageW, as a user's do; the clipboard is the system's.

#include "frontends/contract/contract.h"
#include "frontends/win32/frm317.h"

#include <memory>

namespace win32::testing {

// Handles every message that is waiting, as the program's loop would.
void pumpMessages(HWND window);

// The tooltip control that the window owns, or nullptr.
[[nodiscard]] HWND tooltipOf(HWND window);

class Driver final : public contract::Driver
{
public:
    Driver();

    [[nodiscard]] Frm317 &window() { return *m_window; }
    // The window's control of that table name, as GetDlgItem finds it by its id.
    [[nodiscard]] HWND control(std::string_view name) const;
    calc::TextField &field(std::string_view name) override;
    calc::FlagLabel &flag(std::string_view name) override;
    void focus(std::string_view name) override;
    std::string focused() override;
    void type(char32_t character) override;
    void press(Key key) override;
    void click(std::string_view button) override;
    void setClipboard(std::u16string_view text) override;
    std::u16string clipboard() override;
    std::uint32_t fieldColour(std::string_view name) override;

    // The modifier keys held around a key; Extended sends the key with the extended flag (the
    // keypad's Enter).
    enum Modifiers : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4, Extended = 8 };
    // Sends a key of the keyboard (virtual key, scan code, extended flag) with the modifiers held.
    void key(WORD virtualKey, unsigned modifiers = None);

private:
    std::unique_ptr<Frm317> m_window;
};

} // namespace win32::testing
