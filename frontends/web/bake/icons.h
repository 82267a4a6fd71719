// SPDX-License-Identifier: MIT
#pragma once

// The program's icon on the page: the table's square icons of the sizes given, each
// layout/images/icon_<size>.png of size x size pixels, copied to images/.

#include <string>
#include <vector>

namespace bake {

// The head's links to the icon as the page's icon and as the icon of a shortcut to the page.
[[nodiscard]] std::string iconLinks(const std::vector<int> &sizes);

// The icons as the web manifest lists them: a JSON array.
[[nodiscard]] std::string manifestIcons(const std::vector<int> &sizes);

} // namespace bake
