// SPDX-License-Identifier: MIT
// regler317.exe: builds the window, shows it and runs the message loop until it is closed. The
// program reads no command line. Where the window cannot be built, it says so and ends with exit
// code 1.

#include "frontends/win32/frm317.h"
#include "frontends/win32/text.h"
#include "program/info.h"

#include <imm.h>
#include <windows.h>

namespace {

int notBuilt()
{
    MessageBoxW(nullptr, L"Das Fenster konnte nicht erstellt werden.",
        win32::wide(program::kName).c_str(), MB_OK | MB_ICONERROR);
    return 1;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    // The thread runs without an input method, switched off before it makes any window: the
    // fields take numbers only, which an input method has nothing to compose for (the Linux
    // fields refuse one too), and without one Wine makes no IME window for the thread, which
    // saves about 10 ms of its start-up.
    ImmDisableIME(0);
    win32::Frm317 window(instance);
    if (!window.hwnd())
        return notBuilt();
    window.show(showCommand);
    const std::optional<int> exitCode = window.run();
    return exitCode ? *exitCode : notBuilt();
}
