// SPDX-License-Identifier: MIT
// The Win32 floor for start-up: a bare window with as many plain controls as the program's window
// (13 edits, 60 static labels, 2 push buttons, 2 empty statics for the pictures) at the same
// places at 96 dpi, with the system's font, and nothing else: no fonts of its own, no pictures, no
// tooltips, no calculators. The start-up benchmark compares the program against it.

#include "layout/layout.h"

#include <string>
#include <windows.h>

namespace {

std::wstring wide(std::string_view utf8)
{
    std::wstring text(utf8.size(), L'\0');
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
        text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(units > 0 ? units : 0));
    return text;
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"floor";
    RegisterClassW(&windowClass);

    constexpr DWORD style =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
    RECT frame { 0, 0, layout::px(layout::kClientWidth), layout::px(layout::kClientHeight) };
    AdjustWindowRect(&frame, style, FALSE);
    const HWND window = CreateWindowW(L"floor", L"floor", style, CW_USEDEFAULT, CW_USEDEFAULT,
        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    for (const layout::Control &control : layout::kControls) {
        const wchar_t *windowClassName = L"STATIC";
        DWORD controlStyle = WS_CHILD | WS_VISIBLE;
        DWORD exStyle = 0;
        switch (control.kind) {
        case layout::Kind::InputField:
        case layout::Kind::ResultField:
            windowClassName = L"EDIT";
            controlStyle |= WS_TABSTOP | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case layout::Kind::Button:
            windowClassName = L"BUTTON";
            controlStyle |= WS_TABSTOP;
            break;
        case layout::Kind::Label:
        case layout::Kind::FlagLabel:
        case layout::Kind::Picture:
            break;
        }
        const std::wstring text = control.kind == layout::Kind::Picture ? L"" : wide(control.text);
        CreateWindowExW(exStyle, windowClassName, text.c_str(), controlStyle, layout::px(control.x),
            layout::px(control.y), layout::px(control.width), layout::px(control.height), window,
            nullptr, instance, nullptr);
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
