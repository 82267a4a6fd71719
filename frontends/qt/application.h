// SPDX-License-Identifier: MIT
#pragma once

namespace qt {

// The application-wide settings the window is drawn with, for the program, its tests and its
// benchmarks alike. Call once, after the QApplication exists and before any widget.
void setUpApplication();

} // namespace qt

// Also by its plain name, as the layout and contract tests call it.
using qt::setUpApplication;
