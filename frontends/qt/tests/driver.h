// SPDX-License-Identifier: MIT
#pragma once

// The contract's driver on the real Qt window on the offscreen platform: real key and mouse events
// into the focused widget, as a user's come, and the application's clipboard.

#include "frontends/contract/contract.h"

#include <memory>

namespace qt::testing {

// A new window, shown as the program shows it and active, with the driver on it; nullptr where
// the window did not become active.
[[nodiscard]] std::unique_ptr<contract::Driver> drivenWindow();

} // namespace qt::testing
