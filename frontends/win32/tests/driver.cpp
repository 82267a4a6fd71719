#include "frontends/win32/tests/driver.h"

#include "frontends/win32/text.h"
#include "layout/layout.h"

#include <stdexcept>
#include <vector>

namespace win32::testing {

namespace {

INPUT keyInput(WORD virtualKey, WORD scan, DWORD flags)
{
    INPUT input {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scan;
    input.ki.dwFlags = flags;
    return input;
}

void send(std::vector<INPUT> inputs)
{
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

} // namespace

void pumpMessages(HWND window)
{
    // Input from SendInput reaches the queue through the server: wait briefly for more.
    MSG message;
    for (int idle = 0; idle < 3;) {
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            idle = 0;
            if (!IsWindow(window) || !IsDialogMessageW(window, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        } else {
            ++idle;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
        }
    }
}

Driver::Driver()
    : m_window(std::make_unique<Frm317>(GetModuleHandleW(nullptr), false))
{
    if (!m_window->hwnd())
        throw std::runtime_error("the window was not created");
    m_window->show(SW_SHOWNORMAL);
    SetForegroundWindow(m_window->hwnd());
    pumpMessages(m_window->hwnd());
    m_window->finishSetup();
}

calc::TextField &Driver::field(std::string_view name)
{
    Field *field = m_window->field(name);
    if (!field)
        throw std::runtime_error("no field " + std::string(name));
    return *field;
}

void Driver::focus(std::string_view name)
{
    SetFocus(m_window->control(name));
    pumpMessages(m_window->hwnd());
}

std::string Driver::focused()
{
    const HWND focus = GetFocus();
    for (const layout::Control &control : layout::kControls)
        if (m_window->control(control.name) == focus)
            return std::string(control.name);
    return {};
}

void Driver::type(char16_t character)
{
    // A character key as the layout types it, or failing that as a Unicode packet.
    const SHORT scan = VkKeyScanW(static_cast<wchar_t>(character));
    if (scan != -1 && character >= u' ' && character < 0x7f) {
        const WORD virtualKey = LOBYTE(scan);
        key(virtualKey, (HIBYTE(scan) & 2) != 0, (HIBYTE(scan) & 1) != 0);
        return;
    }
    send({ keyInput(0, character, KEYEVENTF_UNICODE),
        keyInput(0, character, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP) });
    pumpMessages(m_window->hwnd());
}

void Driver::key(WORD virtualKey, bool ctrl, bool shift)
{
    std::vector<INPUT> inputs;
    const auto scanOf = [](WORD vk) {
        return static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    };
    if (ctrl)
        inputs.push_back(keyInput(VK_CONTROL, scanOf(VK_CONTROL), 0));
    if (shift)
        inputs.push_back(keyInput(VK_SHIFT, scanOf(VK_SHIFT), 0));
    // The keypad's decimal key and the main block's navigation keys share scan codes; these
    // come with the extended flag.
    const WORD scan = virtualKey == VK_DECIMAL ? 0x53 : scanOf(virtualKey);
    const DWORD extended = virtualKey == VK_END ? KEYEVENTF_EXTENDEDKEY : 0;
    inputs.push_back(keyInput(virtualKey, scan, extended));
    inputs.push_back(keyInput(virtualKey, scan, extended | KEYEVENTF_KEYUP));
    if (shift)
        inputs.push_back(keyInput(VK_SHIFT, scanOf(VK_SHIFT), KEYEVENTF_KEYUP));
    if (ctrl)
        inputs.push_back(keyInput(VK_CONTROL, scanOf(VK_CONTROL), KEYEVENTF_KEYUP));
    send(std::move(inputs));
    pumpMessages(m_window->hwnd());
}

void Driver::press(Key key)
{
    switch (key) {
    case Key::Enter:
        return this->key(VK_RETURN);
    case Key::Escape:
        return this->key(VK_ESCAPE);
    case Key::Tab:
        return this->key(VK_TAB);
    case Key::ShiftTab:
        return this->key(VK_TAB, false, true);
    case Key::Backspace:
        return this->key(VK_BACK);
    case Key::End:
        return this->key(VK_END);
    case Key::KeypadDecimal:
        return this->key(VK_DECIMAL);
    case Key::SelectAll:
        return this->key('A', true);
    case Key::Copy:
        return this->key('C', true);
    case Key::Cut:
        return this->key('X', true);
    case Key::Paste:
        return this->key('V', true);
    case Key::Undo:
        return this->key('Z', true);
    }
}

void Driver::setClipboard(std::u16string_view text)
{
    if (!OpenClipboard(m_window->hwnd()))
        throw std::runtime_error("the clipboard cannot be opened");
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        auto *units = static_cast<wchar_t *>(GlobalLock(memory));
        std::copy(text.begin(), text.end(), units);
        units[text.size()] = L'\0';
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory))
            GlobalFree(memory);
    }
    CloseClipboard();
}

std::u16string Driver::clipboard()
{
    std::u16string text;
    if (!OpenClipboard(m_window->hwnd()))
        throw std::runtime_error("the clipboard cannot be opened");
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *units = static_cast<const wchar_t *>(GlobalLock(memory))) {
            text = utf16(units);
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    return text;
}

std::uint32_t Driver::fieldColour(std::string_view name)
{
    // The field drawn into a bitmap as it paints itself on screen.
    const HWND edit = m_window->control(name);
    RECT box;
    GetClientRect(edit, &box);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, box.right, box.bottom);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageW(
        edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    const COLORREF pixel = GetPixel(memory, box.right - 3, box.bottom / 2);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return (std::uint32_t(GetRValue(pixel)) << 16) | (std::uint32_t(GetGValue(pixel)) << 8)
        | GetBValue(pixel);
}

} // namespace win32::testing
