// SPDX-License-Identifier: MIT
#include "frontends/web/pictures.h"

#include "frontends/web/markup.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace page {

namespace {

// layout/images/<stem>.jpg at density 1, <stem>@2x.jpg at 2 and so on, copied to images/.
std::string pictureFile(std::string_view stem, int density)
{
    // Both the src fallback and the srcset candidates take their names from here, so the two agree
    // on the file for density 1.
    std::string file = "images/" + std::string(stem);
    if (density != 1)
        file += "@" + std::to_string(density) + "x";
    return file + ".jpg";
}

std::string sizeText(const Icon &icon)
{
    return std::to_string(icon.width) + "x" + std::to_string(icon.height);
}

} // namespace

std::optional<Icon> readIcon(const std::string &path, const std::string &file)
{
    // The signature, then the IHDR chunk: length, type, width and height as big-endian 32 bits.
    std::array<unsigned char, 24> header {};
    std::ifstream in(path, std::ios::binary);
    // A file that did not open and one shorter than 24 bytes both fail this read, so either gives
    // no icon.
    if (!in.read(reinterpret_cast<char *>(header.data()), header.size()))
        return std::nullopt;
    // These 16 bytes are the same at the start of every PNG, which puts the width at offset 16 and
    // the height at 20.
    constexpr std::array<unsigned char, 16> kStart { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,
        0, 0, 13, 'I', 'H', 'D', 'R' };
    if (!std::equal(kStart.begin(), kStart.end(), header.begin()))
        return std::nullopt;
    // The first byte weighs most: bytes 0, 0, 1, 0 give 256.
    const auto big = [&header](std::size_t at) {
        return static_cast<int>(
            (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]);
    };
    return Icon { file, big(16), big(20) };
}

std::string pictureAttributes(const layout::Control &control, const std::vector<int> &densities)
{
    const std::string_view stem = layout::pictureStem(control.picture);
    std::string candidates;
    for (const int density : densities) {
        if (!candidates.empty())
            candidates += ", ";
        // The w descriptor states the file's real width, so density 2 is listed as twice
        // kPictureWidth; the browser weighs it against the sizes attribute.
        candidates += pictureFile(stem, density) + " "
            + std::to_string(layout::kPictureWidth * density) + "w";
    }
    // The src is always the density 1 file, whatever densities holds. The sizes attribute spells
    // out windowUnit() because it cannot use the page's --u variable, which windowLength() relies
    // on.
    return attribute("src", pictureFile(stem, 1)) + attribute("srcset", candidates)
        + attribute(
            "sizes", "calc(" + std::to_string(layout::kPictureWidth) + " * " + windowUnit() + ")")
        + attribute("width", std::to_string(layout::kPictureWidth))
        + attribute("height", std::to_string(layout::kPictureHeight))
        + attribute("draggable", "false");
}

std::string iconLinks(const std::vector<Icon> &icons)
{
    std::string links;
    for (const Icon &icon : icons)
        links += "<link rel=\"icon\" type=\"image/png\"" + attribute("sizes", sizeText(icon))
            + attribute("href", icon.file) + ">\n";
    // Of several icons with the same greatest width, the first is taken. An empty list yields
    // end(), hence the test before the dereference.
    const auto largest = std::max_element(
        icons.begin(), icons.end(), [](const Icon &a, const Icon &b) { return a.width < b.width; });
    if (largest != icons.end())
        links += "<link rel=\"apple-touch-icon\"" + attribute("href", largest->file) + ">\n";
    return links;
}

std::string manifestIcons(const std::vector<Icon> &icons)
{
    std::string list = "[";
    for (const Icon &icon : icons) {
        // The list starts with its bracket, so a size above 1 means an entry is already there and
        // needs a comma.
        if (list.size() > 1)
            list += ",";
        list += "\n    { \"src\": \"" + icon.file + "\", \"sizes\": \"" + sizeText(icon)
            + "\", \"type\": \"image/png\" }";
    }
    // With no icons this still closes a valid, empty JSON array.
    return list + "\n  ]";
}

} // namespace page
