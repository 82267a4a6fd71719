// SPDX-License-Identifier: MIT
#pragma once

// Names for assistive technology: each control's name as a screen reader says it, set on the
// control's window through the accessibility property service (oleacc), which hands it to every
// client that asks the control for its name.

#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace win32 {

// Sets each window's accessible name; returns how many the service took (0 where it is
// missing). COM must be initialised on the calling thread.
int setAccessibleNames(const std::vector<std::pair<HWND, std::wstring>> &names);

} // namespace win32
