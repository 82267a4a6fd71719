// SPDX-License-Identifier: MIT
#pragma once

// The web manifest, which lets a browser install the page as a program of its own.

#include "frontends/web/pictures.h"

#include <string>
#include <string_view>
#include <vector>

namespace page {

// manifest.webmanifest; description is the program's one-line description.
[[nodiscard]] std::string manifest(std::string_view description, const std::vector<Icon> &icons);

} // namespace page
