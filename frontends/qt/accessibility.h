// SPDX-License-Identifier: MIT
#pragma once

namespace qt {

// The window as assistive technology sees it: every control but the hidden flags, which hold
// program state and mean nothing to a user. Installs itself once for every Frm317.
void installWindowAccessibility();

} // namespace qt
