// SPDX-License-Identifier: MIT
#pragma once

// The application-wide settings the window is drawn with, for the program, its tests and its
// benchmarks alike. Call once, after the QApplication exists and before any widget.
void setUpApplication();
