// SPDX-License-Identifier: MIT
#pragma once

// The circuit pictures and the program icon on the page.

#include "layout/layout.h"

#include <optional>
#include <string>
#include <vector>

namespace page {

// An image of the icon, as the page refers to it, with its size in pixels.
struct Icon
{
    std::string file;
    int width;
    int height;
};

// The icon of the PNG file at path, which the page refers to as file; nothing when path is no
// PNG that can be read.
[[nodiscard]] std::optional<Icon> readIcon(const std::string &path, const std::string &file);

// The attributes of a picture's img element: the drawing at every density the build provides
// (densities, 1 first), so that the browser takes the one that fills the picture's box as the
// window is scaled without being enlarged.
[[nodiscard]] std::string pictureAttributes(
    const layout::Control &control, const std::vector<int> &densities);

// The head's links to the icon as the page's icon and as the icon of a shortcut to the page.
[[nodiscard]] std::string iconLinks(const std::vector<Icon> &icons);

// The icons as the web manifest lists them: a JSON array.
[[nodiscard]] std::string manifestIcons(const std::vector<Icon> &icons);

} // namespace page
