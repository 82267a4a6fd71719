// SPDX-License-Identifier: MIT
#include "frontends/win32/fields.h"

#include "frontends/win32/text.h"

#include <utility>

namespace win32 {

namespace {

constexpr WPARAM kCtrlA = 1, kCtrlC = 3, kCtrlV = 22, kCtrlX = 24, kCtrlZ = 26;
// The keypad's decimal key sends this scan code without the extended flag; the Delete key of the
// main block sends it with the flag.
constexpr unsigned kKeypadDecimalScan = 0x53;
constexpr LPARAM kExtendedKey = 1 << 24;

bool fromKeypadDecimal(LPARAM keyData)
{
    return ((keyData >> 16) & 0xff) == kKeypadDecimalScan && !(keyData & kExtendedKey);
}

} // namespace

CharRoute routeChar(WPARAM character, LPARAM keyData, bool ctrl, bool alt)
{
    if (character > 0xffff)
        return { CharRoute::Typed, 0 };
    if (ctrl && !alt) {
        switch (character) {
        case kCtrlA:
            return { CharRoute::SelectAll, 0 };
        case kCtrlC:
        case kCtrlV:
        case kCtrlX:
        case kCtrlZ:
            return { CharRoute::EditCommand, 0 };
        default:
            break;
        }
    } else if (fromKeypadDecimal(keyData)) {
        return { CharRoute::KeypadDecimal, 0 };
    }
    return { CharRoute::Typed, static_cast<std::int16_t>(character) };
}

bool keypadComma(WPARAM virtualKey, bool ctrl, bool alt)
{
    return virtualKey == VK_DECIMAL && !ctrl && !alt;
}

Field::Field(HWND edit)
    : m_edit(edit)
{ }

Field::~Field()
{
    if (m_editProc && IsWindow(m_edit))
        detach();
}

bool Field::attach()
{
    if (m_editProc)
        return true;
    SetWindowLongPtrW(m_edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProc)));
    if (!m_editProc)
        SetWindowLongPtrW(m_edit, GWLP_USERDATA, 0);
    return m_editProc != nullptr;
}

void Field::detach()
{
    SetWindowLongPtrW(m_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_editProc));
    SetWindowLongPtrW(m_edit, GWLP_USERDATA, 0);
    m_editProc = nullptr;
}

std::u16string Field::text() const { return utf16(windowText(m_edit)); }

void Field::setText(std::u16string_view text)
{
    // Whether the edit notifies EN_CHANGE for this write, and for an unchanged text, is the edit's
    // business: the change is raised here, once.
    const bool writing = std::exchange(m_writing, true);
    SetWindowTextW(m_edit, wide(text).c_str());
    m_writing = writing;
    raiseChange();
}

void Field::editChanged() const
{
    if (!m_writing)
        raiseChange();
}

LRESULT CALLBACK Field::subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *field = reinterpret_cast<Field *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Nothing may unwind through the system's code that called us (see Frm317::windowProc).
    try {
        return field->handle(message, wParam, lParam);
    } catch (...) {
        return field->edit(message, wParam, lParam);
    }
}

LRESULT Field::edit(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return CallWindowProcW(m_editProc, m_edit, message, wParam, lParam);
}

LRESULT Field::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        if (keypadComma(wParam, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0))
            return typed(u',', lParam);
        break;
    case WM_CHAR:
        return onChar(wParam, lParam);
    case WM_UNICHAR:
        // Characters sent as UTF-32 meet the filter unit by unit like typed ones.
        if (wParam == UNICODE_NOCHAR)
            return TRUE;
        if (wParam > 0xffff) {
            const WPARAM c = wParam - 0x10000;
            onChar(0xd800 + (c >> 10), lParam);
            onChar(0xdc00 + (c & 0x3ff), lParam);
        } else {
            onChar(wParam, lParam);
        }
        return FALSE;
    case WM_IME_CHAR:
        return onChar(wParam, lParam);
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
        // The edit would insert a composed text itself; the default handling sends it as
        // WM_IME_CHAR, which meets the filter.
        return DefWindowProcW(m_edit, message, wParam, lParam);
    case WM_NCDESTROY: {
        // The control goes: the edit ends with its own procedure, and the field stays behind
        // without a subclass.
        const WNDPROC editProc = m_editProc;
        detach();
        return CallWindowProcW(editProc, m_edit, message, wParam, lParam);
    }
    default:
        break;
    }
    return edit(message, wParam, lParam);
}

LRESULT Field::onChar(WPARAM character, LPARAM keyData)
{
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    const CharRoute route = routeChar(character, keyData, ctrl, alt);
    switch (route.kind) {
    case CharRoute::SelectAll:
        SendMessageW(m_edit, EM_SETSEL, 0, -1);
        return 0;
    case CharRoute::EditCommand:
        return edit(WM_CHAR, character, keyData);
    case CharRoute::KeypadDecimal:
        return 0;
    case CharRoute::Typed:
        break;
    }
    return typed(route.code, keyData);
}

LRESULT Field::typed(std::int16_t typedCode, LPARAM keyData)
{
    const std::int16_t code = typedCode == 0 ? 0 : raiseKeyPress(typedCode);
    if (code == 0)
        return 0; // dropped: the text stays and no change follows
    return edit(WM_CHAR, static_cast<WPARAM>(static_cast<char16_t>(code)), keyData);
}

std::u16string FlagLabel::caption() const { return utf16(windowText(m_label)); }

void FlagLabel::setCaption(std::u16string_view caption)
{
    SetWindowTextW(m_label, wide(caption).c_str());
}

} // namespace win32
