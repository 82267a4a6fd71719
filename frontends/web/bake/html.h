// SPDX-License-Identifier: MIT
#pragma once

// Text of the table in HTML, for the page's build tool.

#include <string>
#include <string_view>

namespace bake {

// text (UTF-8) as element content or the value of a quoted attribute.
[[nodiscard]] std::string escaped(std::string_view text);

// ' name="value"', the value escaped.
[[nodiscard]] std::string attribute(std::string_view name, std::string_view value);

} // namespace bake
