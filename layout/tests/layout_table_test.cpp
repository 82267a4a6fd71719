// SPDX-License-Identifier: MIT
// The window table on its own: what the compiler can check is checked at compile time; the
// places are compared with the drawing's absolute numbers, never with the table's own offsets.

#include "layout/layout.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using layout::Control;
using layout::Kind;

constexpr bool focusable(Kind kind)
{
    return kind == Kind::InputField || kind == Kind::ResultField || kind == Kind::Button;
}

// Every name of the focus order is a focusable control, and every focusable control is in it.
constexpr bool focusOrderIsComplete()
{
    std::size_t focusables = 0;
    for (const Control &control : layout::kControls)
        focusables += focusable(control.kind);
    if (focusables != layout::kFocusOrder.size())
        return false;
    for (std::string_view name : layout::kFocusOrder) {
        const Control *control = layout::find(name);
        if (!control || !focusable(control->kind))
            return false;
    }
    return true;
}

constexpr bool namesAreUnique()
{
    for (std::size_t i = 0; i < layout::kControls.size(); ++i)
        for (std::size_t j = i + 1; j < layout::kControls.size(); ++j)
            if (layout::kControls[i].name == layout::kControls[j].name)
                return false;
    return true;
}

constexpr bool overlap(const Control &a, const Control &b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height
        && b.y < a.y + a.height;
}

// Fields and buttons never overlap one another (labels may lie beneath them).
constexpr bool noTwoFieldsOverlap()
{
    for (const Control &a : layout::kControls)
        for (const Control &b : layout::kControls)
            if (&a != &b && focusable(a.kind) && focusable(b.kind) && overlap(a, b))
                return false;
    return true;
}

// Whole pixels at 96 dpi, and inside the client area.
constexpr bool placesAreWholePixelsInside()
{
    for (const Control &c : layout::kControls) {
        for (int v : { c.x, c.y, c.width, c.height })
            if (v % layout::kTwipsPerPixel != 0)
                return false;
        if (c.x < 0 || c.y < 0 || c.x + c.width > layout::kClientWidth
            || c.y + c.height > layout::kClientHeight)
            return false;
    }
    return true;
}

static_assert(layout::kControlCount == 77);
static_assert(layout::count(Kind::InputField) == 11);
static_assert(layout::count(Kind::ResultField) == 2);
static_assert(layout::count(Kind::Button) == 2);
static_assert(layout::count(Kind::Label) == 56);
static_assert(layout::count(Kind::FlagLabel) == 4);
static_assert(layout::count(Kind::Picture) == 2);
static_assert(focusOrderIsComplete());
static_assert(namesAreUnique());
static_assert(noTwoFieldsOverlap());
static_assert(placesAreWholePixelsInside());
static_assert(layout::kClientWidth / layout::kTwipsPerPixel == 473
    && layout::kClientHeight / layout::kTwipsPerPixel == 277);

std::string str(std::string_view s) { return std::string(s); }

TEST(LayoutTable, staticLabelsAreNumberedOneTo56)
{
    std::set<std::string> labels;
    for (const Control &control : layout::kControls)
        if (control.kind == Kind::Label)
            labels.insert(str(control.name));
    for (int i = 1; i <= 56; ++i)
        EXPECT_EQ(labels.count("Label" + std::to_string(i)), 1U) << i;
}

TEST(LayoutTable, placesFromTheDrawing)
{
    struct Place
    {
        const char *name;
        int x, y, width, height;
    };
    // Absolute twips read off the drawing: every control outside the rows, and each shape of
    // row member (letter, each subscript offset and width, "=", field, narrow and wide unit).
    const Place places[] = {
        { "Label2", 660, 60, 2235, 255 }, { "Label1", 4200, 60, 2235, 255 },
        { "Image1", 600, 360, 2280, 1710 }, { "Image2", 4140, 360, 2280, 1710 },
        { "Label3", 60, 2100, 3375, 255 }, { "Label4", 4200, 2100, 2235, 255 },
        { "btC", 2400, 3780, 735, 315 }, { "btCC", 6060, 3780, 735, 315 },
        { "bolR", 1800, 3780, 255, 255 }, { "bolV", 2100, 3780, 255, 255 },
        { "bolRc", 5460, 3780, 255, 255 }, { "bolIc", 5760, 3780, 255, 255 },
        { "Label17", 60, 2460, 195, 255 }, // I of Iadj
        { "Label18", 180, 2580, 255, 255 }, // adj
        { "Label20", 480, 2520, 195, 255 }, // =
        { "txtIadj", 660, 2460, 735, 315 }, { "Label19", 1440, 2460, 315, 255 }, // µA, wide
        { "Label22", 240, 3000, 255, 255 }, // 1 of R1, a digit
        { "Label26", 240, 3420, 255, 255 }, // 2 of R2
        { "Label27", 1440, 3300, 195, 255 }, // Ω of R2
        { "txtVout", 660, 3720, 735, 315 }, { "Label42", 1860, 2580, 375, 255 }, // Lmax
        { "Label43", 3180, 2460, 315, 255 }, // A of ILmax, wide
        { "txtPV", 2400, 3300, 735, 315 }, { "txtVrefC", 4380, 2460, 735, 315 },
        { "Label10", 3960, 3000, 255, 255 }, // 1 of R1C
        { "Label15", 5160, 3300, 195, 255 }, // A of ILC, narrow
        { "Label54", 5580, 3000, 255, 255 }, // out of VoutC
        { "txtPvC", 6060, 3300, 735, 315 }, { "Label51", 6840, 3300, 195, 255 }, // W
    };
    for (const Place &p : places) {
        const Control *c = layout::find(p.name);
        ASSERT_NE(c, nullptr) << p.name;
        EXPECT_EQ((std::array { c->x, c->y, c->width, c->height }),
            (std::array { p.x, p.y, p.width, p.height }))
            << p.name;
    }
}

TEST(LayoutTable, textsFontsAndTooltips)
{
    EXPECT_EQ(layout::startText("txtIadj"), "50");
    EXPECT_EQ(layout::startText("txtR1"), "240");
    EXPECT_EQ(layout::startText("txtVrefC"), "1,25");
    for (const Control &c : layout::kControls) {
        SCOPED_TRACE(str(c.name));
        if (focusable(c.kind) && c.kind != Kind::Button && c.name != "txtIadj" && c.name != "txtR1"
            && c.name != "txtVrefC") {
            EXPECT_EQ(c.text, "");
        }
        if (c.kind == Kind::FlagLabel) {
            EXPECT_EQ(c.text, "0");
        }
        // Every field has a tooltip; buttons, pictures, headings and formula lines have none.
        EXPECT_EQ(c.tooltip.empty(),
            c.kind == Kind::Button || c.kind == Kind::Picture || c.kind == Kind::FlagLabel
                || c.align == layout::Align::Centre || c.name == "Label17" || c.name == "Label18"
                || c.name == "Label19" || c.name == "Label20");
        // Screen readers get a name for every field, button and picture, units spelled out.
        EXPECT_EQ(c.accessibleName.empty(), !focusable(c.kind) && c.kind != Kind::Picture);
        EXPECT_EQ(c.accessibleName.find("\u03a9"), std::string_view::npos);
        EXPECT_EQ(c.accessibleName.find("\u00b5"), std::string_view::npos);
        EXPECT_EQ(c.picture != layout::Picture::None, c.kind == Kind::Picture);
    }
    for (const char *ohm : { "Label11", "Label23", "Label27" }) {
        EXPECT_EQ(layout::find(ohm)->text, "\u03a9") << ohm;
        EXPECT_EQ(layout::find(ohm)->font, layout::Font::Bold) << ohm;
    }
    for (const char *watt : { "Label39", "Label51" })
        EXPECT_EQ(layout::find(watt)->text, "W") << watt;
    EXPECT_EQ(layout::find("Label19")->text, "\u00b5A");
    EXPECT_EQ(layout::find("Label3")->text, "Vout = 1,25 * (1+ R2/R1) + Iadj * R2  (in V)");
    EXPECT_EQ(layout::find("Label4")->text, "IL = Vref / R1   (in A)");
    EXPECT_EQ(layout::find("Label3")->font, layout::Font::Formula);
    EXPECT_EQ(layout::find("txtIadj")->tooltip,
        "Dieser Wert liegt lt. Datenblatt typisch bei 50 \u00b5A (max bei 100 \u00b5A)");
    EXPECT_EQ(layout::find("Label23")->tooltip, "dieser Widerstand sollte konstant bleiben");
    EXPECT_EQ(
        layout::find("txtR1")->tooltip, "Dieser Widerstand sollte konstant bleiben (ca. 240 Ohm)");
}

} // namespace
