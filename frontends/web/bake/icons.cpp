// SPDX-License-Identifier: MIT
#include "frontends/web/bake/icons.h"

#include "frontends/web/bake/html.h"
#include "layout/layout.h"

#include <algorithm>

namespace bake {

namespace {

std::string iconFile(int size)
{
    return "images/" + std::string(layout::kIconStem) + "_" + std::to_string(size) + ".png";
}

std::string sizeText(int size) { return std::to_string(size) + "x" + std::to_string(size); }

} // namespace

// Sizes 16 and 32 give two icon links and a touch icon link to the 32 file; no sizes give an empty
// string.
std::string iconLinks(const std::vector<int> &sizes)
{
    std::string links;
    for (const int size : sizes)
        links += "<link rel=\"icon\" type=\"image/png\"" + attribute("sizes", sizeText(size))
            + attribute("href", iconFile(size)) + ">\n";
    const auto largest = std::max_element(sizes.begin(), sizes.end());
    if (largest != sizes.end())
        links += "<link rel=\"apple-touch-icon\"" + attribute("href", iconFile(*largest)) + ">\n";
    // pop_back on an empty string is undefined, hence the check.
    if (!links.empty())
        links.pop_back(); // one link a line, the template's line ends the last
    return links;
}

// File names go in without JSON escaping, so the table's icon stem must hold no quote or
// backslash.
std::string manifestIcons(const std::vector<int> &sizes)
{
    std::string list = "[";
    for (const int size : sizes) {
        // Beyond the opening bracket means an entry is already there, so the comma goes before
        // every entry but the first.
        if (list.size() > 1)
            list += ",";
        list += "\n    { \"src\": \"" + iconFile(size) + "\", \"sizes\": \"" + sizeText(size)
            + "\", \"type\": \"image/png\" }";
    }
    return list + "\n  ]";
}

} // namespace bake
