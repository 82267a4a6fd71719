// regler317.exe: builds the window, shows it and runs the message loop until it is closed. The
// program reads no command line.

#include "frontends/win32/frm317.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    win32::Frm317 window(instance);
    if (!window.hwnd())
        return 1;
    window.show(showCommand);
    return window.run();
}
