// SPDX-License-Identifier: MIT
#include "frontends/win32/text.h"

namespace win32 {

std::wstring wide(std::string_view utf8)
{
    // MultiByteToWideChar fails on a length of zero, so empty text returns early.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // Without a buffer the call only counts units: "µA" is 3 bytes but 2 units, with no terminator
    // since the size is explicit.
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), units);
    return text;
}

std::wstring windowText(HWND hwnd)
{
    // WM_GETTEXTLENGTH may overstate the length but never understates it.
    const int length = GetWindowTextLengthW(hwnd);
    // One unit more for the terminator that GetWindowTextW writes.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    // Cuts the terminator and any overstated length; a failed or empty read gives an empty string.
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

} // namespace win32
