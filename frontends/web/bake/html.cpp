// SPDX-License-Identifier: MIT
#include "frontends/web/bake/html.h"

namespace bake {

// Bytes above ASCII pass through unchanged. The text must come in unescaped, since a second pass
// would escape the ampersand of an entity again.
std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string attribute(std::string_view name, std::string_view value)
{
    // The leading space lets calls be chained; name goes in unescaped.
    return " " + std::string(name) + "=\"" + escaped(value) + "\"";
}

} // namespace bake
