// SPDX-License-Identifier: MIT
// Writes the page from the layout table at build time: index.html, frm317.css and
// manifest.webmanifest into the site's folder, and every text the page draws into a file for the
// font subsetting. Runs on the build machine, compiled by its own compiler.
//
// usage: bake_page site=DIR texts=FILE description=TEXT densities=1|2 icons=PNG|PNG
//                  bold=FILE regular=FILE [style=FILE]
// The densities are those of the pictures in the site's images/ folder, the icons' paths those of
// their source files (copied to images/ under the same name), the faces' files relative to the
// site. The style sheet goes to style= where given (the build puts the faces into it there).

#include "frontends/web/controls.h"
#include "frontends/web/frm317.h"
#include "frontends/web/manifest.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "bake_page: %s\n", message.c_str());
    std::exit(EXIT_FAILURE);
}

std::vector<std::string> split(std::string_view list)
{
    std::vector<std::string> items;
    while (!list.empty()) {
        const std::size_t end = list.find('|');
        items.emplace_back(list.substr(0, end));
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    }
    return items;
}

void write(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush())
        fail("cannot write " + path);
}

} // namespace

int main(int argc, char **argv)
{
    std::map<std::string, std::string, std::less<>> args;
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

    page::Build build;
    for (const std::string &density : split(get("densities")))
        build.pictureDensities.push_back(std::atoi(density.c_str()));
    if (build.pictureDensities.empty() || build.pictureDensities.front() != 1)
        fail("the pictures' densities must start with 1");
    for (const std::string &path : split(get("icons"))) {
        const std::string file = "images/" + path.substr(path.find_last_of('/') + 1);
        const auto icon = page::readIcon(path, file);
        if (!icon)
            fail("not a PNG: " + path);
        build.icons.push_back(*icon);
    }
    build.faces = { get("bold"), get("regular") };

    const std::string &site = get("site");
    write(site + "/index.html", page::pageMarkup(build));
    const auto style = args.find("style");
    write(style == args.end() ? site + "/frm317.css" : style->second, page::pageStyle(build));
    write(site + "/manifest.webmanifest", page::manifest(get("description"), build.icons));
    write(get("texts"), page::shownTexts());
    return EXIT_SUCCESS;
}
