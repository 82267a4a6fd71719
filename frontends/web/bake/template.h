// SPDX-License-Identifier: MIT
#pragma once

// The page's templates (index.html.in, frm317.css.in, manifest.webmanifest.in): files as they are,
// with @NAME@ where the tool puts what comes from the table, and comments that explain them to
// their reader and do not go into the page.

#include <map>
#include <string>
#include <string_view>

namespace bake {

using Values = std::map<std::string, std::string, std::less<>>;

struct Filled
{
    std::string text;
    std::string unknown; // the first placeholder that the values lack, "" when there is none
};

// text with every @NAME@ (capitals, digits and _) replaced by values' NAME. Any other @ stays.
[[nodiscard]] Filled filled(std::string_view text, const Values &values);

// text without the comments that open with open and close with close; a comment that stands
// alone on its lines takes them along.
[[nodiscard]] std::string withoutComments(
    std::string_view text, std::string_view open, std::string_view close);

} // namespace bake
