// SPDX-License-Identifier: MIT
// Looks at and works the installer's window from outside, as a user's tools would: finds the
// top-level dialog whose caption contains the given text and, on the X display Wine draws on,
//
//   installer_probe CAPTION show            prints the dialog's controls and the page's controls
//   installer_probe CAPTION click ID        presses the dialog's button ID (1 Next, 3 Back)
//   installer_probe CAPTION settext ID TEXT sets the text of the page's control ID
//   installer_probe CAPTION uncheck ID      clears the page's check box ID
//
// "show" prints one line per control, tab-separated: "dialog" or "page", the control's id, class,
// style in hex, visible and enabled as 0 or 1, its box on the screen (left, top, right, bottom)
// and its text as WM_GETTEXT gives it, in UTF-8 with tabs, line breaks and backslashes escaped.
// Exits with 1 when no such dialog appears within 60 seconds, with 2 on wrong arguments.
#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace {

struct Search
{
    const wchar_t *caption;
    HWND found;
};

BOOL CALLBACK findDialog(HWND hwnd, LPARAM lParam)
{
    auto *search = reinterpret_cast<Search *>(lParam);
    wchar_t className[64] {}, title[256] {};
    GetClassNameW(hwnd, className, 64);
    GetWindowTextW(hwnd, title, 256);
    if (IsWindowVisible(hwnd) && std::wcscmp(className, L"#32770") == 0
        && std::wcsstr(title, search->caption)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND waitForDialog(const wchar_t *caption)
{
    for (int tries = 0; tries < 600; ++tries) {
        Search search { caption, nullptr };
        EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(100);
    }
    return nullptr;
}

// The page: the inner dialog that the installer's window shows its pages in.
HWND pageOf(HWND dialog) { return FindWindowExW(dialog, nullptr, L"#32770", nullptr); }

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(
        CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(
        CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// A control's text through WM_GETTEXT, which the system carries across processes.
std::wstring textOf(HWND control)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
        SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    return text;
}

std::string escaped(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

void printControls(const char *level, HWND parent)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[64] {};
        GetClassNameW(child, className, 64);
        RECT box {};
        GetWindowRect(child, &box);
        std::printf("%s\t%d\t%s\t%08lx\t%d\t%d\t%ld\t%ld\t%ld\t%ld\t%s\n", level,
            GetDlgCtrlID(child), utf8(className).c_str(),
            static_cast<unsigned long>(GetWindowLongW(child, GWL_STYLE)),
            IsWindowVisible(child) ? 1 : 0, IsWindowEnabled(child) ? 1 : 0, box.left, box.top,
            box.right, box.bottom, escaped(utf8(textOf(child))).c_str());
    }
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    // Screen coordinates as the X display has them, whatever the density.
    SetProcessDPIAware();
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 3) {
        std::fputs(
            "usage: installer_probe CAPTION show|click ID|settext ID TEXT|uncheck ID\n", stderr);
        return 2;
    }
    const std::wstring command = argv[2];
    const HWND dialog = waitForDialog(argv[1]);
    if (!dialog) {
        std::fputs("installer_probe: no installer window\n", stderr);
        return 1;
    }
    const HWND page = pageOf(dialog);
    if (command == L"show" && argc == 3) {
        printControls("dialog", dialog);
        if (page)
            printControls("page", page);
    } else if (command == L"click" && argc == 4) {
        // As the button itself tells the dialog when it is clicked.
        const int id = _wtoi(argv[3]);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
            reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    } else if (command == L"settext" && argc == 5) {
        // WM_SETTEXT makes an edit control tell its page of the change, as typing does.
        DWORD_PTR result = 0;
        SendMessageTimeoutW(GetDlgItem(page, _wtoi(argv[3])), WM_SETTEXT, 0,
            reinterpret_cast<LPARAM>(argv[4]), SMTO_ABORTIFHUNG, 5000, &result);
    } else if (command == L"uncheck" && argc == 4) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(GetDlgItem(page, _wtoi(argv[3])), BM_SETCHECK, BST_UNCHECKED, 0,
            SMTO_ABORTIFHUNG, 5000, &result);
    } else {
        std::fputs("installer_probe: unknown command\n", stderr);
        return 2;
    }
    std::fflush(stdout);
    return 0;
}
