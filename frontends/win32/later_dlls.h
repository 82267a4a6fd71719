// SPDX-License-Identifier: MIT
#pragma once

// comctl32 (the tooltips) and ole32 (COM, for the accessible names), loaded once the window is
// drawn: its first frame needs neither, and Wine takes about 20 ms to load comctl32 alone. Each
// function loads its DLL on first use, from the system folder only.

#include <windows.h>

namespace win32::later {

// Loads comctl32 and registers its tooltip class; false where that fails.
bool loadCommonControls();

// COM on this thread, as CoInitializeEx(COINIT_APARTMENTTHREADED); true when it is initialised
// and needs coUninitialize().
bool coInitialize();
void coUninitialize();
HRESULT coCreateInstance(REFCLSID clsid, REFIID iid, void **object);

} // namespace win32::later
