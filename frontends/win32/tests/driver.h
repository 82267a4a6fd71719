#pragma once

// The contract's driver on the real Win32 window: keys go in through SendInput and the message
// loop with IsDialogMessageW, as a user's keys do; the clipboard is the system's.

#include "frontends/contract/contract.h"
#include "frontends/win32/frm317.h"

#include <memory>

namespace win32::testing {

// Handles every message that is waiting, as the program's loop would.
void pumpMessages(HWND window);

class Driver final : public contract::Driver
{
public:
    Driver();

    [[nodiscard]] Frm317 &window() { return *m_window; }
    calc::TextField &field(std::string_view name) override;
    void focus(std::string_view name) override;
    std::string focused() override;
    void type(char16_t character) override;
    void press(Key key) override;
    void setClipboard(std::u16string_view text) override;
    std::u16string clipboard() override;
    std::uint32_t fieldColour(std::string_view name) override;

    // Sends a key of the keyboard: virtual key, scan code, extended flag, with Ctrl or Shift
    // held.
    void key(WORD virtualKey, bool ctrl = false, bool shift = false);

private:
    std::unique_ptr<Frm317> m_window;
};

} // namespace win32::testing
