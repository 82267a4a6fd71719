// SPDX-License-Identifier: MIT
#pragma once

// Text at the Win32 boundary. wchar_t is UTF-16 on Windows like the core's char16_t, so the two
// convert by copying code units; the table's UTF-8 texts become UTF-16 once, when the window is
// built.

#include <string>
#include <string_view>
#include <windows.h>

namespace win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wchar_t");

inline std::wstring wide(std::u16string_view text) { return { text.begin(), text.end() }; }
inline std::u16string utf16(std::wstring_view text) { return { text.begin(), text.end() }; }

// A UTF-8 text of the layout table as UTF-16.
std::wstring wide(std::string_view utf8);

// The whole text of a window (a control's text or caption).
std::wstring windowText(HWND hwnd);

} // namespace win32
