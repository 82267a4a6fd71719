// SPDX-License-Identifier: MIT
#include "frontends/win32/controls.h"

#include "frontends/win32/gdi.h"
#include "frontends/win32/text.h"

#include <commctrl.h>

namespace win32 {

namespace {

// Turns entries of the layout table into child windows and keeps them in step with the density.
// classAndStyle picks the window class, createControl makes the window, and placeControl later
// moves it with the same scale arithmetic. createTooltips looks the controls up by id, so it needs
// them to exist already. Buttons are owner-drawn, and drawButton paints them whenever the parent
// is asked to.
bool isField(layout::Kind kind)
{
    return kind == layout::Kind::InputField || kind == layout::Kind::ResultField;
}

// Window class and styles of a control of the table.
std::pair<const wchar_t *, DWORD> classAndStyle(const layout::Control &control)
{
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    switch (control.kind) {
    case layout::Kind::InputField:
        return { WC_EDITW, child | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL };
    case layout::Kind::ResultField:
        return { WC_EDITW, child | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY };
    case layout::Kind::Button:
        return { WC_BUTTONW, child | WS_TABSTOP | BS_OWNERDRAW };
    case layout::Kind::Label:
        // SS_NOTIFY: a label answers the pointer, so that its tooltip shows.
        return { WC_STATICW,
            child | SS_NOTIFY | SS_NOPREFIX
                | (control.align == layout::Align::Centre ? SS_CENTER : SS_LEFT) };
    case layout::Kind::FlagLabel:
        // Without WS_VISIBLE the flag never shows; its window only holds the caption.
        return { WC_STATICW, WS_CHILD | WS_BORDER | SS_LEFT | SS_NOPREFIX };
    case layout::Kind::Picture:
        return { WC_STATICW, child | SS_OWNERDRAW };
    }
    return { WC_STATICW, child };
}

// Every control is made once. A name of the focus order that the table lacks fails this already,
// as creationOrder() then indexes out of range.
constexpr bool eachMadeOnce()
{
    // Counts how often each index turns up, so an entry left out (0) or repeated (2) stops the
    // build.
    std::array<int, layout::kControlCount> times {};
    for (const std::size_t index : creationOrder())
        ++times.at(index);
    for (const int n : times)
        if (n != 1)
            return false;
    return true;
}
static_assert(eachMadeOnce());

} // namespace

int scale(int twips, UINT dpi)
{
    // MulDiv rounds to the nearest pixel and multiplies in 64 bits. With 1440 twips to the inch,
    // 100 twips at 96 dpi are 6.67, so 7 pixels.
    return MulDiv(twips, static_cast<int>(dpi), layout::kTwipsPerInch);
}

HWND createControl(HWND window, std::size_t index, UINT dpi, HFONT font)
{
    const layout::Control &control = layout::kControls.at(index);
    const auto [windowClass, style] = classAndStyle(control);
    // For a child window the menu argument carries the id: index 5 becomes 105, which tableIndex()
    // turns back into 5.
    const HWND hwnd = CreateWindowExW(isField(control.kind) ? WS_EX_CLIENTEDGE : 0, windowClass,
        wide(control.text).c_str(), style, scale(control.x, dpi), scale(control.y, dpi),
        scale(control.width, dpi), scale(control.height, dpi), window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + static_cast<int>(index))),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE)), nullptr);
    if (!hwnd)
        return nullptr;
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (isField(control.kind))
        SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0); // no length limit
    return hwnd;
}

void placeControl(HWND hwnd, const layout::Control &control, UINT dpi, HFONT font)
{
    // SWP_NOZORDER matters here: Tab follows the z-order that the order of creation set up.
    SetWindowPos(hwnd, nullptr, scale(control.x, dpi), scale(control.y, dpi),
        scale(control.width, dpi), scale(control.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

HWND createTooltips(HWND window, std::vector<std::wstring> &texts)
{
    const HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, window, nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE)), nullptr);
    if (!tooltip)
        return nullptr;
    texts.clear();
    // Room for every control means push_back never reallocates; moving the strings would leave the
    // pointers of earlier tools dangling.
    texts.reserve(layout::kControls.size()); // the tools point into the texts
    for (const layout::Control &control : layout::kControls) {
        if (control.tooltip.empty())
            continue;
        texts.push_back(wide(control.tooltip));
        // The size of the first Unicode TOOLINFO: every version of the common controls takes it.
        TTTOOLINFOW tool {};
        tool.cbSize = TTTOOLINFOW_V1_SIZE;
        // No TTF_SUBCLASS: the window's message loop relays the tools' mouse messages.
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = window;
        // With TTF_IDISHWND the tool's id is the control's window handle. GetDlgItem gives null
        // for a control not yet made, which fails the whole call below.
        tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(window, controlId(control.name)));
        tool.lpszText = texts.back().data();
        if (!tool.uId || !SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
            // One refused tool discards the tooltip window with the tools added so far, so the
            // caller gets all tooltips or none.
            DestroyWindow(tooltip);
            return nullptr;
        }
    }
    return tooltip;
}

void drawButton(const DRAWITEMSTRUCT &item, HBRUSH fill, HFONT font, UINT dpi)
{
    RECT box = item.rcItem;
    const bool pressed = item.itemState & ODS_SELECTED;
    FillRect(item.hDC, &box, fill);
    DrawEdge(item.hDC, &box, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const std::wstring caption = windowText(item.hwndItem);
    // A copy, so that the pressed shift moves the caption alone and the focus rectangle below
    // still starts from the full box.
    RECT text = box;
    if (pressed)
        OffsetRect(&text, 1, 1);
    {
        const Selection selected(item.hDC, font);
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, RGB(0, 0, 0));
        DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (item.itemState & ODS_FOCUS) {
        // Three pixels at 96 dpi, scaled with the density: at 120 dpi 3.75 rounds to 4.
        const int inset = MulDiv(3, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
        InflateRect(&box, -inset, -inset);
        DrawFocusRect(item.hDC, &box);
    }
}

} // namespace win32
