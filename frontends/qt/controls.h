// SPDX-License-Identifier: MIT
#pragma once

// Builds every control of the layout table as a child widget of the window, named as in the
// table, at its place, with its font, text, tooltip and accessible name.

class QWidget;

namespace qt {

void buildControls(QWidget &window);

} // namespace qt
