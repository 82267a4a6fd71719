// SPDX-License-Identifier: MIT
#include "frontends/win32/tests/driver.h"

#include "frontends/win32/controls.h"
#include "frontends/win32/text.h"
#include "layout/layout.h"

#include <commctrl.h>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace win32::testing {

namespace {

// Drives a real window from its own thread: keys and clicks are built as INPUT records and
// injected with SendInput, and pumpMessages then handles what they cause before the call returns,
// so a test can read the result at once. Injected input goes to whatever has the foreground and
// the focus, which is why the constructor shows and activates the window first and why focus()
// comes before typing. The clipboard and colour methods talk to the system directly and pump
// nothing.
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
    // One call for the whole batch keeps other input from slipping in between its events, for
    // instance between a modifier and its key.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

} // namespace

void pumpMessages(HWND window)
{
    // Input from SendInput reaches the queue through the server: wait briefly for more.
    MSG message;
    // Ends after three empty looks in a row, each followed by a wait of at most 2 ms; a message
    // sets the count back to 0, so a chain of posted messages is followed to its end.
    for (int idle = 0; idle < 3;) {
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            idle = 0;
            // A handled message may have destroyed the window, so it is tested each time.
            // IsDialogMessageW goes first because it turns Tab, Enter and Escape into dialog
            // navigation; what it takes must not be dispatched again.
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

HWND tooltipOf(HWND window)
{
    // The callback captures nothing, as a Windows callback must, so the owner goes in and the
    // result comes out through this struct. Returning FALSE stops the enumeration at the first
    // match.
    struct Search
    {
        HWND owner;
        HWND found = nullptr;
    } search { window };
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM data) {
            auto &search = *reinterpret_cast<Search *>(data);
            wchar_t name[64] {};
            GetClassNameW(hwnd, name, 64);
            if (GetWindow(hwnd, GW_OWNER) != search.owner
                || std::wstring_view(name) != TOOLTIPS_CLASSW)
                return TRUE;
            search.found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

Driver::Driver()
    : m_window(std::make_unique<Frm317>(GetModuleHandleW(nullptr), false))
{
    if (!m_window->hwnd())
        throw std::runtime_error("the window was not created");
    m_window->show(SW_SHOWNORMAL);
    SetForegroundWindow(m_window->hwnd());
    pumpMessages(m_window->hwnd());
    // Runs after the first pump, when the window has been drawn. A throw here still destroys the
    // window, since m_window is already constructed.
    if (!m_window->finishSetup())
        throw std::runtime_error("the window's setup was not finished");
    // The keypad types digits, as it does for most users.
    if (!(GetKeyState(VK_NUMLOCK) & 1))
        key(VK_NUMLOCK);
}

HWND Driver::control(std::string_view name) const
{
    return GetDlgItem(m_window->hwnd(), controlId(name));
}

calc::TextField &Driver::field(std::string_view name)
{
    // An unknown name throws, so that a misspelt one ends the test with a message instead of a
    // null reference.
    Field *field = m_window->field(name);
    if (!field)
        throw std::runtime_error("no field " + std::string(name));
    return *field;
}

calc::FlagLabel &Driver::flag(std::string_view name)
{
    FlagLabel *flag = m_window->flagLabel(name);
    if (!flag)
        throw std::runtime_error("no flag " + std::string(name));
    return *flag;
}

void Driver::focus(std::string_view name)
{
    SetFocus(control(name));
    pumpMessages(m_window->hwnd());
}

std::string Driver::focused()
{
    const HWND focus = GetFocus();
    const std::size_t index = tableIndex(GetDlgCtrlID(focus));
    // The parent check rejects a control of another window that happens to have a matching id, and
    // the bound check keeps kControls from being read past its end.
    if (!focus || GetParent(focus) != m_window->hwnd() || index >= layout::kControlCount)
        return {};
    return std::string(layout::kControls[index].name);
}

void Driver::type(char32_t character)
{
    // A character key as the layout types it, or failing that as Unicode packets: one for a
    // character of one UTF-16 unit, two for one beyond.
    if (character >= U' ' && character < 0x7f) {
        // The low byte is the virtual key, the high byte the shift state: on a US layout 'A' gives
        // 0x41 with state 1, sent as Shift and A. The result is -1 where the layout has no key for
        // the character, which then goes the Unicode way.
        const SHORT scan = VkKeyScanW(static_cast<wchar_t>(character));
        if (scan != -1) {
            const unsigned shiftState = HIBYTE(scan);
            key(LOBYTE(scan),
                ((shiftState & 1) ? Shift : None) | ((shiftState & 2) ? Ctrl : None)
                    | ((shiftState & 4) ? Alt : None));
            return;
        }
    }
    std::vector<WORD> units;
    if (character > 0xffff) {
        // Splits into a surrogate pair: U+1F600 leaves 0xf600, whose upper bits 0x3d give 0xd83d
        // and whose lower ten bits 0x200 give 0xde00.
        const char32_t c = character - 0x10000;
        units = { static_cast<WORD>(0xd800 + (c >> 10)), static_cast<WORD>(0xdc00 + (c & 0x3ff)) };
    } else {
        units = { static_cast<WORD>(character) };
    }
    std::vector<INPUT> inputs;
    for (const WORD unit : units) {
        // With KEYEVENTF_UNICODE the virtual key must be 0 and the scan field carries the UTF-16
        // unit.
        inputs.push_back(keyInput(0, unit, KEYEVENTF_UNICODE));
        inputs.push_back(keyInput(0, unit, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
    }
    send(std::move(inputs));
    pumpMessages(m_window->hwnd());
}

void Driver::key(WORD virtualKey, unsigned modifiers)
{
    const auto scanOf = [](WORD vk) {
        return static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    };
    // Pressed in this order and released in reverse, so the modifiers enclose the key. Extended
    // has no entry, being a flag on the key itself and not a key to hold.
    const std::pair<unsigned, WORD> held[] = { { Ctrl, VK_CONTROL }, { Shift, VK_SHIFT },
        { Alt, VK_MENU } };
    std::vector<INPUT> inputs;
    for (const auto &[modifier, vk] : held)
        if (modifiers & modifier)
            inputs.push_back(keyInput(vk, scanOf(vk), 0));
    // The keypad's keys and the main block's navigation keys share scan codes; these come with the
    // extended flag.
    WORD scan = scanOf(virtualKey);
    DWORD extended = 0;
    switch (virtualKey) {
    case VK_DECIMAL:
        scan = 0x53;
        break;
    case VK_NUMPAD5:
        scan = 0x4c;
        break;
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_DELETE:
    case VK_NUMLOCK:
        extended = KEYEVENTF_EXTENDEDKEY;
        break;
    default:
        break;
    }
    if (modifiers & Extended)
        extended = KEYEVENTF_EXTENDEDKEY;
    inputs.push_back(keyInput(virtualKey, scan, extended));
    // The release repeats the scan code and the extended flag of the press, so both name the same
    // physical key.
    inputs.push_back(keyInput(virtualKey, scan, extended | KEYEVENTF_KEYUP));
    for (auto it = std::rbegin(held); it != std::rend(held); ++it)
        if (modifiers & it->first)
            inputs.push_back(keyInput(it->second, scanOf(it->second), KEYEVENTF_KEYUP));
    send(std::move(inputs));
    pumpMessages(m_window->hwnd());
}

// The parameter hides the method key(), hence this->key throughout. Both Enter keys share
// VK_RETURN and differ only by the extended flag.
void Driver::press(Key key)
{
    switch (key) {
    case Key::Backspace:
        return this->key(VK_BACK);
    case Key::Delete:
        return this->key(VK_DELETE);
    case Key::Enter:
        return this->key(VK_RETURN);
    case Key::KeypadEnter:
        return this->key(VK_RETURN, Extended);
    case Key::Escape:
        return this->key(VK_ESCAPE);
    case Key::Tab:
        return this->key(VK_TAB);
    case Key::ShiftTab:
        return this->key(VK_TAB, Shift);
    case Key::Home:
        return this->key(VK_HOME);
    case Key::End:
        return this->key(VK_END);
    case Key::Left:
        return this->key(VK_LEFT);
    case Key::Right:
        return this->key(VK_RIGHT);
    case Key::Space:
        return this->key(VK_SPACE);
    case Key::KeypadDecimal:
        return this->key(VK_DECIMAL);
    case Key::Keypad5:
        return this->key(VK_NUMPAD5);
    case Key::CtrlA:
        return this->key('A', Ctrl);
    case Key::CtrlC:
        return this->key('C', Ctrl);
    case Key::CtrlX:
        return this->key('X', Ctrl);
    case Key::CtrlV:
        return this->key('V', Ctrl);
    case Key::CtrlZ:
        return this->key('Z', Ctrl);
    case Key::CtrlBackspace:
        return this->key(VK_BACK, Ctrl);
    case Key::CtrlKeypadDecimal:
        return this->key(VK_DECIMAL, Ctrl);
    case Key::AltA:
        return this->key('A', Alt);
    }
}

void Driver::click(std::string_view button)
{
    // The pointer to the button's middle, then the primary button down and up, in the virtual
    // screen's normalised coordinates.
    RECT box;
    GetWindowRect(control(button), &box);
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN),
              height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const auto normalised = [](int at, int origin, int size) {
        // Maps the first pixel to 0 and the last to 65535, hence size - 1: with origin 0 and width
        // 1920, x = 960 becomes 32785. The origin is subtracted because it is negative where a
        // monitor stands left of or above the primary one.
        return static_cast<LONG>(MulDiv(at - origin, 65535, size - 1));
    };
    INPUT inputs[3] {};
    for (INPUT &input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = normalised((box.left + box.right) / 2, left, width);
        input.mi.dy = normalised((box.top + box.bottom) / 2, top, height);
    }
    // Only this event moves the pointer; the other two lack the move flag and act where it then
    // stands.
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(3, inputs, sizeof(INPUT));
    pumpMessages(m_window->hwnd());
}

void Driver::setClipboard(std::u16string_view text)
{
    if (!OpenClipboard(m_window->hwnd()))
        throw std::runtime_error("the clipboard cannot be opened");
    // Makes the window given to OpenClipboard the owner, which SetClipboardData relies on.
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        auto *units = static_cast<wchar_t *>(GlobalLock(memory));
        std::copy(text.begin(), text.end(), units);
        units[text.size()] = L'\0';
        GlobalUnlock(memory);
        // On success the system owns the memory, so it is freed here only on failure.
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
    // The handle stays the clipboard's: the text is copied before closing and the memory is not
    // freed. Without text on the clipboard the result is empty.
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
    const HWND edit = control(name);
    RECT box;
    GetClientRect(edit, &box);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    // Made from the screen DC, because a fresh memory DC holds a monochrome bitmap and would yield
    // one without colours.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, box.right, box.bottom);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageW(
        edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    // A point near the right edge at half height, inside the client area, whose origin is 0,0.
    const COLORREF pixel = GetPixel(memory, box.right - 3, box.bottom / 2);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // COLORREF keeps red in its low byte, so the channels are swapped into 0xRRGGBB: 0x8080ff
    // becomes 0xff8080.
    return (std::uint32_t(GetRValue(pixel)) << 16) | (std::uint32_t(GetGValue(pixel)) << 8)
        | GetBValue(pixel);
}

} // namespace win32::testing
