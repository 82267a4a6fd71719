// SPDX-License-Identifier: MIT
#include "frontends/web/manifest.h"

#include "frontends/web/markup.h"
#include "layout/layout.h"

namespace page {

namespace {

// A JSON string of ASCII or UTF-8 text without control characters.
std::string json(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

std::string manifest(std::string_view description, const std::vector<Icon> &icons)
{
    const std::string colour = json(hexColour(layout::kBackColour));
    // The short name is the menu entry's name on Linux.
    return "{\n  \"name\": " + json(layout::kCaption)
        + ",\n  \"short_name\": \"Regler 317\",\n  \"description\": " + json(description)
        + ",\n  \"lang\": \"de\",\n  \"dir\": \"ltr\",\n  \"id\": \"./\",\n"
          "  \"start_url\": \"./\",\n  \"scope\": \"./\",\n  \"display\": \"standalone\",\n"
          "  \"background_color\": "
        + colour + ",\n  \"theme_color\": " + colour + ",\n  \"icons\": " + manifestIcons(icons)
        + "\n}\n";
}

} // namespace page
