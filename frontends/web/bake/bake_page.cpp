// SPDX-License-Identifier: MIT
// Writes the page from the layout table at build time: index.html and manifest.webmanifest into
// the site's folder and the style sheet into the file style, each its template (index.html.in,
// frm317.css.in, manifest.webmanifest.in) filled from the table, and every text the page draws
// into a file for the font subsetting. Runs on the build machine, compiled by its own compiler.
//
// usage: bake_page templates=DIR site=DIR style=FILE texts=FILE display_name=TEXT
//                  description=TEXT densities=1|2 icons=16|32 bold=FILE regular=FILE onefile=NAME
// The display name and the description are the program's (cmake/ProgramInfo.cmake); onefile names
// the release's one-file page, which the page's note names where its scripts cannot run.
// The densities are those of the pictures in the site's images/ folder, the icons the sizes of the
// table's square icons there (images/icon_<size>.png). The style sheet names the faces by the
// files bold and regular; the font subsetting (subset_fonts.py) puts the faces in their place.

#include "frontends/web/bake/elements.h"
#include "frontends/web/bake/html.h"
#include "frontends/web/bake/icons.h"
#include "frontends/web/bake/style.h"
#include "frontends/web/bake/template.h"
#include "layout/layout.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "bake_page: %s\n", message.c_str());
    std::exit(EXIT_FAILURE);
}

// A list of whole numbers above 0, split at |.
std::vector<int> numbers(std::string_view name, std::string_view list)
{
    std::vector<int> items;
    while (!list.empty()) {
        const std::string_view item = list.substr(0, list.find('|'));
        int value = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (error != std::errc() || end != item.data() + item.size() || value <= 0)
            fail("not a number in " + std::string(name) + "=: " + std::string(item));
        items.push_back(value);
        list.remove_prefix(std::min(list.size(), item.size() + 1));
    }
    return items;
}

std::string read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        fail("cannot read " + path);
    return text.str();
}

void write(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush())
        fail("cannot write " + path);
}

// The template's file filled in, without its comments.
std::string page(const std::string &path, std::string_view open, std::string_view close,
    const bake::Values &values)
{
    std::string text = read(path);
    if (!open.empty())
        text = bake::withoutComments(text, open, close);
    bake::Filled done = bake::filled(text, values);
    if (!done.unknown.empty())
        fail(path + " names @" + done.unknown + "@, which the table does not give");
    return done.text;
}

// A JSON string's content: UTF-8 text without control characters.
std::string json(std::string_view text)
{
    std::string quoted;
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted;
}

} // namespace

int main(int argc, char **argv)
{
    bake::Values args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const std::size_t equals = arg.find('=');
        if (equals == std::string_view::npos)
            fail("not NAME=VALUE: " + std::string(arg));
        args[std::string(arg.substr(0, equals))] = arg.substr(equals + 1);
    }
    const auto get = [&args](std::string_view name) -> const std::string & {
        const auto found = args.find(name);
        if (found == args.end())
            fail("missing " + std::string(name) + "=");
        return found->second;
    };

    const std::vector<int> densities = numbers("densities", get("densities"));
    if (densities.empty() || densities.front() != 1)
        fail("the pictures' densities must start with 1");
    const std::vector<int> icons = numbers("icons", get("icons"));
    const bake::FaceFiles faces { get("bold"), get("regular") };
    const std::string templates = get("templates") + "/";
    const std::string site = get("site") + "/";
    const std::string colour = bake::hexColour(layout::kBackColour);

    write(site + "index.html",
        page(templates + "index.html.in", "<!--", "-->",
            { { "CAPTION", bake::escaped(layout::kCaption) }, { "BACK_COLOUR", colour },
                { "ICON_LINKS", bake::iconLinks(icons) },
                { "ONEFILE", bake::escaped(get("onefile")) },
                { "CONTROLS", bake::controlElements(densities) } }));
    write(get("style"),
        page(templates + "frm317.css.in", "/*", "*/", {}) + "\n" + bake::tableStyle(faces));
    write(site + "manifest.webmanifest",
        page(templates + "manifest.webmanifest.in", "", "",
            { { "CAPTION", json(layout::kCaption) }, { "DISPLAY_NAME", json(get("display_name")) },
                { "DESCRIPTION", json(get("description")) }, { "BACK_COLOUR", colour },
                { "ICONS", bake::manifestIcons(icons) } }));
    write(get("texts"), bake::shownTexts());
    return EXIT_SUCCESS;
}
