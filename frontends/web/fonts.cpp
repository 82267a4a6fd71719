// SPDX-License-Identifier: MIT
#include "frontends/web/fonts.h"

#include "frontends/web/markup.h"

namespace page {

namespace {

constexpr std::string_view kFamily = "Regler317 Sans";
// Where the page's face is missing, the table's face, then its metric twin, then any.
constexpr std::string_view kFallback = ", Arial, \"Liberation Sans\", sans-serif";

std::string face(std::string_view file, int weight)
{
    // The build puts the faces into the style sheet as data (subset_fonts.py), so that they are
    // there with it: no text shows in a face of other metrics first, and the first paint waits
    // for no other file.
    return "@font-face { font-family: \"" + std::string(kFamily) + "\"; src: url(\""
        + std::string(file) + "\") format(\"woff2\"); font-weight: " + std::to_string(weight)
        + "; font-style: normal; font-display: block; }\n";
}

std::string rule(layout::Font font, int weight, double points)
{
    return "." + std::string(fontClass(font)) + " { font: " + std::to_string(weight) + " "
        + windowLength(pointsToPixels(points)) + " \"" + std::string(kFamily) + "\""
        + std::string(kFallback) + "; }\n";
}

} // namespace

std::string fontFaceRules(const FaceFiles &files)
{
    return face(files.bold, layout::kBoldWeight) + face(files.regular, 400);
}

std::string_view fontClass(layout::Font font)
{
    switch (font) {
    case layout::Font::Bold:
        return "bold";
    case layout::Font::Formula:
        return "formula";
    case layout::Font::Default:
        break;
    }
    return "window-font";
}

std::string fontClassRules()
{
    return rule(layout::Font::Bold, layout::kBoldWeight, layout::kBoldPoints)
        + rule(layout::Font::Formula, layout::kBoldWeight, layout::kFormulaPoints)
        // The window's own font: the page's face, regular.
        + rule(layout::Font::Default, 400, layout::kSubscriptPoints);
}

} // namespace page
