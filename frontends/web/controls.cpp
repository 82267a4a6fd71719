// SPDX-License-Identifier: MIT
#include "frontends/web/controls.h"

#include "frontends/web/accessibility.h"
#include "frontends/web/fonts.h"
#include "frontends/web/markup.h"
#include "frontends/web/pictures.h"

#include <algorithm>

namespace page {

namespace {

bool takesFocus(std::string_view name)
{
    return std::find(layout::kFocusOrder.begin(), layout::kFocusOrder.end(), name)
        != layout::kFocusOrder.end();
}

// The left group before the right, each from top to bottom.
bool readsBefore(const layout::Control &a, const layout::Control &b)
{
    const auto side = [](const layout::Control &c) { return 2 * c.x >= layout::kClientWidth; };
    if (side(a) != side(b))
        return side(b);
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

std::string classes(const layout::Control &control)
{
    if (control.kind == layout::Kind::Picture)
        return {};
    std::string list(fontClass(control.font));
    if (control.align == layout::Align::Centre)
        list += " centre";
    return attribute("class", list);
}

std::string tooltip(const layout::Control &control)
{
    return control.tooltip.empty() ? std::string() : attribute("title", control.tooltip);
}

std::string element(const layout::Control &control, const std::vector<int> &pictureDensities)
{
    const std::string id = attribute("id", control.name);
    const std::string common =
        id + classes(control) + tooltip(control) + accessibilityAttributes(control);
    const std::string text = escaped(control.text);
    switch (control.kind) {
    case layout::Kind::InputField:
    case layout::Kind::ResultField:
        // Every field is read-only until the page's script takes its keystrokes (main.js), so
        // that nothing typed that soon bypasses the keystroke filter. data-input marks the
        // fields that the user edits. The decimal keyboard on touch screens, without
        // corrections or completion.
        return "<input type=\"text\"" + common + attribute("value", control.text) + " readonly"
            + (control.kind == layout::Kind::InputField ? " data-input" : "")
            + " inputmode=\"decimal\" autocomplete=\"off\" autocapitalize=\"off\""
              " spellcheck=\"false\">";
    case layout::Kind::Button:
        return "<button type=\"button\"" + common + ">" + text + "</button>";
    case layout::Kind::Label: {
        // A group's heading and its formula line stand alone; the row members are fragments.
        const char *tag = isRowFragment(control.name) ? "span"
            : control.font == layout::Font::Formula   ? "p"
                                                      : "h2";
        return std::string("<") + tag + common + ">" + text + "</" + tag + ">";
    }
    case layout::Kind::FlagLabel:
        return "<span" + id + " hidden>" + text + "</span>";
    case layout::Kind::Picture:
        return "<img" + common + pictureAttributes(control, pictureDensities) + ">";
    }
    return {};
}

} // namespace

std::string controlsMarkup(const std::vector<int> &pictureDensities)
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
    return markup;
}

std::string controlsStyle()
{
    std::string rules;
    for (const layout::Control &control : layout::kControls) {
        if (control.kind == layout::Kind::FlagLabel)
            continue;
        rules += "#" + std::string(control.name) + " { left: " + windowLength(layout::px(control.x))
            + "; top: " + windowLength(layout::px(control.y))
            + "; width: " + windowLength(layout::px(control.width))
            + "; height: " + windowLength(layout::px(control.height)) + "; }\n";
    }
    return rules;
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

} // namespace page
