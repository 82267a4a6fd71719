// SPDX-License-Identifier: MIT
#include "frontends/web/bake/style.h"

#include <cstdio>

namespace bake {

namespace {

constexpr std::string_view kFamily = "Regler317 Sans";
// Where the page's face is missing, the table's face, then its metric twin, then any.
constexpr std::string_view kFallback = ", Arial, \"Liberation Sans\", sans-serif";

// pixels at 96 dpi from points: a point is 1/72 inch.
constexpr double pointsToPixels(double points) { return points * 96.0 / 72.0; }

// The window's font, which every control takes unless its class says otherwise: the table's bold.
constexpr double kWindowFontPixels = pointsToPixels(layout::kBoldPoints);

// A number for CSS, to a billionth: exact enough that every place falls on its pixel at 1x.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// part of whole (twips), in whole pixels of the window, as a percentage; 0 without its unit.
std::string share(int part, int whole)
{
    return layout::px(part) == 0 ? "0" : number(100.0 * layout::px(part) / layout::px(whole)) + "%";
}

std::string rgb(layout::Rgb colour)
{
    return "rgb(" + std::to_string(colour.r) + " " + std::to_string(colour.g) + " "
        + std::to_string(colour.b) + ")";
}

std::string face(std::string_view file, int weight)
{
    // The faces come inside the style sheet (subset_fonts.py puts them there in place of the
    // files), so that they are there when the window is first laid out: no text shows in a face
    // of other metrics first.
    return "@font-face { font-family: \"" + std::string(kFamily) + "\"; src: url(\""
        + std::string(file) + "\") format(\"woff2\"); font-weight: " + std::to_string(weight)
        + "; font-style: normal; font-display: block; }\n";
}

// A font class: its weight, and its size as a share of the window's font, so that it scales with
// the window without a calculation of its own. Its selector outweighs the template's rule that
// gives every control the window's font.
std::string fontRule(layout::Font font, int weight, double points)
{
    return "#frm317 > ." + std::string(fontClass(font))
        + " { font-weight: " + std::to_string(weight)
        + "; font-size: " + number(pointsToPixels(points) / kWindowFontPixels) + "em; }\n";
}

// A control's place and size as shares of the window, which the browser takes without a
// calculation of its own.
std::string placeRule(const layout::Control &control)
{
    return "#" + std::string(control.name) + " { left: " + share(control.x, layout::kClientWidth)
        + "; top: " + share(control.y, layout::kClientHeight)
        + "; width: " + share(control.width, layout::kClientWidth)
        + "; height: " + share(control.height, layout::kClientHeight) + "; }\n";
}

} // namespace

std::string windowUnit()
{
    // The dynamic viewport height: what stays visible while a phone's browser shows its bars.
    return "min(100vw / " + std::to_string(layout::px(layout::kClientWidth)) + ", 100dvh / "
        + std::to_string(layout::px(layout::kClientHeight)) + ")";
}

std::string_view fontClass(layout::Font font)
{
    switch (font) {
    case layout::Font::Bold:
        break;
    case layout::Font::Formula:
        return "formula";
    case layout::Font::Default:
        return "window-font";
    }
    return {};
}

std::string tableStyle(const FaceFiles &faces)
{
    const std::string back = rgb(layout::kBackColour);
    std::string css = face(faces.bold, layout::kBoldWeight) + face(faces.regular, 400);
    css += "html { background: " + back + "; }\n";
    css += "#frm317 { --u: " + windowUnit() + "; width: calc("
        + std::to_string(layout::px(layout::kClientWidth)) + " * var(--u)); height: calc("
        + std::to_string(layout::px(layout::kClientHeight)) + " * var(--u)); background: " + back
        + "; font: " + std::to_string(layout::kBoldWeight) + " calc(" + number(kWindowFontPixels)
        + " * var(--u)) \"" + std::string(kFamily) + "\"" + std::string(kFallback) + "; }\n";
    css += "#frm317 > button { background: " + rgb(layout::kButtonColour) + "; }\n";
    css += fontRule(layout::Font::Formula, layout::kBoldWeight, layout::kFormulaPoints);
    // The window's own font: the page's face, regular.
    css += fontRule(layout::Font::Default, 400, layout::kSubscriptPoints);
    for (const layout::Control &control : layout::kControls)
        if (control.kind != layout::Kind::FlagLabel)
            css += placeRule(control);
    return css;
}

std::string hexColour(layout::Rgb colour)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (const int c : { colour.r, colour.g, colour.b }) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

} // namespace bake
