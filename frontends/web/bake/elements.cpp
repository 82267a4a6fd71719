// SPDX-License-Identifier: MIT
#include "frontends/web/bake/elements.h"

#include "frontends/web/bake/html.h"
#include "frontends/web/bake/style.h"
#include "layout/layout.h"

#include <algorithm>
#include <string_view>

namespace bake {

namespace {

bool takesFocus(std::string_view name)
{
    return std::find(layout::kFocusOrder.begin(), layout::kFocusOrder.end(), name)
        != layout::kFocusOrder.end();
}

// Whether the control is a member of a quantity row other than its field.
bool isRowFragment(std::string_view name)
{
    for (const layout::Row &row : layout::kRows)
        if (name == row.symbolName || name == row.subscriptName || name == row.equalsName
            || name == row.unitName)
            return true;
    return false;
}

// The left group before the right, each from top to bottom.
bool readsBefore(const layout::Control &a, const layout::Control &b)
{
    const auto side = [](const layout::Control &c) { return 2 * c.x >= layout::kClientWidth; };
    if (side(a) != side(b))
        return side(b);
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

// The attributes that name, describe or hide the control.
std::string accessibility(const layout::Control &control)
{
    if (isRowFragment(control.name))
        return attribute("aria-hidden", "true");
    if (control.accessibleName.empty())
        return {};
    // An img is named by its alternative text, the others by their label; a title that differs
    // from the name becomes the description.
    return attribute(
        control.kind == layout::Kind::Picture ? "alt" : "aria-label", control.accessibleName);
}

// The table's font and alignment where they are not the window's bold and the left.
std::string classes(const layout::Control &control)
{
    std::string list(fontClass(control.font));
    if (control.align == layout::Align::Centre)
        list += list.empty() ? "centre" : " centre";
    return list.empty() ? std::string() : attribute("class", list);
}

std::string pictureFile(std::string_view stem, int density)
{
    std::string file = "images/" + std::string(stem);
    if (density != 1)
        file += "@" + std::to_string(density) + "x";
    return file + ".jpg";
}

// The picture: its drawings at the given densities while the browser can show one without
// enlarging it, its vector picture beyond. The vector picture's width in the candidates is one
// more than the largest drawing's, so that the browser takes it as soon as no drawing fills the
// box; on a screen denser than 1x it is the only candidate, since there the browser may take a
// drawing a little short of the box's device pixels. At 1x, in the window's own size, the
// picture is the 1x drawing, pixel for pixel.
std::string picture(const layout::Control &control, const std::vector<int> &densities)
{
    const std::string_view stem = layout::pictureStem(control.picture);
    const std::string vector = "images/" + std::string(stem) + ".svg";
    std::string candidates;
    for (const int density : densities)
        candidates += pictureFile(stem, density) + " "
            + std::to_string(layout::kPictureWidth * density) + "w, ";
    candidates += vector + " " + std::to_string(layout::kPictureWidth * densities.back() + 1) + "w";
    const std::string tooltip =
        control.tooltip.empty() ? std::string() : attribute("title", control.tooltip);
    // The vector picture also wherever the window is drawn larger than its own size, which the
    // candidates by width say as well: a page without them (the one-file page) still has it so.
    const std::string larger = "(min-width: " + std::to_string(layout::px(layout::kClientWidth) + 1)
        + "px) and (min-height: " + std::to_string(layout::px(layout::kClientHeight) + 1) + "px)";
    return "<picture><source" + attribute("media", "(resolution > 1dppx), " + larger)
        + attribute("srcset", vector) + "><img" + attribute("id", control.name) + tooltip
        + accessibility(control) + attribute("src", pictureFile(stem, 1))
        + attribute("srcset", candidates)
        + attribute(
            "sizes", "calc(" + std::to_string(layout::kPictureWidth) + " * " + windowUnit() + ")")
        + attribute("width", std::to_string(layout::kPictureWidth))
        + attribute("height", std::to_string(layout::kPictureHeight))
        + attribute("draggable", "false") + "></picture>";
}

std::string element(const layout::Control &control, const std::vector<int> &pictureDensities)
{
    const std::string id = attribute("id", control.name);
    const std::string tooltip =
        control.tooltip.empty() ? std::string() : attribute("title", control.tooltip);
    const std::string text = escaped(control.text);
    switch (control.kind) {
    case layout::Kind::InputField:
    case layout::Kind::ResultField:
        // Every field is read-only until the page's script takes its keystrokes (frm317.js), so
        // that nothing typed that soon bypasses the keystroke filter. data-input marks the fields
        // that the user edits.
        return "<input" + id + classes(control) + tooltip + accessibility(control)
            + (control.text.empty() ? std::string() : attribute("value", control.text))
            + " readonly" + (control.kind == layout::Kind::InputField ? " data-input" : "") + ">";
    case layout::Kind::Button:
        return "<button type=\"button\"" + id + classes(control) + tooltip + accessibility(control)
            + ">" + text + "</button>";
    case layout::Kind::Label: {
        // A group's heading and its formula line stand alone; the row members are fragments.
        const char *tag = isRowFragment(control.name) ? "span"
            : control.font == layout::Font::Formula   ? "p"
                                                      : "h2";
        return std::string("<") + tag + id + classes(control) + tooltip + accessibility(control)
            + ">" + text + "</" + tag + ">";
    }
    case layout::Kind::FlagLabel:
        return "<span" + id + " hidden>" + text + "</span>";
    case layout::Kind::Picture:
        return picture(control, pictureDensities);
    }
    return {};
}

} // namespace

std::string controlElements(const std::vector<int> &pictureDensities)
{
    std::vector<const layout::Control *> statics;
    for (const layout::Control &control : layout::kControls)
        if (!takesFocus(control.name) && control.kind != layout::Kind::FlagLabel)
            statics.push_back(&control);
    std::stable_sort(statics.begin(), statics.end(),
        [](const layout::Control *a, const layout::Control *b) { return readsBefore(*a, *b); });

    std::string markup;
    for (const layout::Control *control : statics)
        markup += element(*control, pictureDensities) + "\n";
    for (const std::string_view name : layout::kFocusOrder)
        markup += element(*layout::find(name), pictureDensities) + "\n";
    for (const layout::Control &control : layout::kControls)
        if (control.kind == layout::Kind::FlagLabel)
            markup += element(control, pictureDensities) + "\n";
    markup.pop_back(); // one element a line, the template's line ends the last
    return markup;
}

std::string shownTexts()
{
    // Digits, the comma and the minus sign: what is typed and what the calculators write.
    std::string texts = "0123456789,-";
    for (const layout::Control &control : layout::kControls)
        if (control.kind != layout::Kind::FlagLabel)
            texts += control.text;
    return texts;
}

} // namespace bake
