// SPDX-License-Identifier: MIT
#pragma once

// The window frm317 as data: every control with its kind, name, place and size in twips, font,
// caption or start text, alignment, tooltip, accessible name and focus position. The quantity
// rows are given as an origin and five members at fixed offsets from it, as a designer reads them
// off the drawing. Each front end builds its native controls from this table; nothing here knows
// a toolkit.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace layout {

// 1/1440 inch; 15 twips make one pixel at 96 dpi, and every place here is a multiple of 15.
constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPixel = 15;
constexpr int px(int twips) { return twips / kTwipsPerPixel; }

struct Rgb
{
    std::uint8_t r, g, b;
};

constexpr std::string_view kCaption = "Berechnungen zum Einsatz der Serie 317-ICs";
constexpr int kClientWidth = 7095;
constexpr int kClientHeight = 4155;
constexpr Rgb kBackColour { 255, 192, 128 };
constexpr Rgb kButtonColour { 255, 128, 128 };

// The face the window names, for every caption but the subscripts'. Where Arial is missing, a
// front end takes a sans-serif face of the same size.
constexpr std::string_view kFace = "Arial";
constexpr double kBoldPoints = 9.75;
constexpr double kFormulaPoints = 8.25;
constexpr int kBoldWeight = 700;
// The window's own font, which the subscripts and the hidden flags show: a regular face of the
// front end's choosing at this size, small enough that "Lmax" fits its box below and beside its
// letter.
constexpr double kSubscriptPoints = 7;

enum class Kind : std::uint8_t {
    InputField, // editable text field with change and keystroke handlers
    ResultField, // read-only text field, written by the program only
    Button,
    Label,
    FlagLabel, // hidden label with a border whose caption holds "0" or "1"
    Picture,
};

enum class Font : std::uint8_t {
    Default, // the window's own font, kSubscriptPoints, regular: subscripts and flags
    Bold, // kFace, kBoldPoints, bold
    Formula, // kFace, kFormulaPoints, bold
};

enum class Align : std::uint8_t { Left, Centre };

// The drawn pictures. Each is a file in layout/images named by its stem, "<stem>.jpg", with
// drawings at twice and three times the size for dense screens, "<stem>@2x.jpg" and
// "<stem>@3x.jpg", and the same drawing as a vector picture, "<stem>.svg", for any density.
enum class Picture : std::uint8_t { None, ConstantVoltage, ConstantCurrent };

constexpr std::string_view pictureStem(Picture picture)
{
    switch (picture) {
    case Picture::ConstantVoltage:
        return "constant_voltage";
    case Picture::ConstantCurrent:
        return "constant_current";
    case Picture::None:
        break;
    }
    return {};
}
constexpr int kPictureWidth = 152, kPictureHeight = 114; // pixels at 96 dpi

// The window's icon: "icon.png" and "icon@2x.png" in layout/images, and as a vector picture
// "icon.svg". The same drawing as square pictures, "icon_16.png" to "icon_512.png", is the
// program's icon in the Linux icon theme and the web page, and follows the drawn icon in the
// Windows .ico.
constexpr std::string_view kIconStem = "icon";
constexpr int kIconWidth = 70, kIconHeight = 72;

struct Control
{
    Kind kind;
    std::string_view name;
    int x, y, width, height; // twips
    Font font = Font::Default;
    std::string_view text = {}; // caption or start text
    Align align = Align::Left;
    std::string_view tooltip = {};
    std::string_view accessibleName = {}; // what a screen reader says, units spelled out
    Picture picture = Picture::None;
};

// Offsets and sizes of a quantity row's members, from the row's origin.
constexpr int kSubscriptX = 120, kSubscriptY = 120;
constexpr int kDigitSubscriptX = 180; // subscripts "1" and "2" stand further right
constexpr int kLmaxSubscriptX = 60; // "Lmax" is wider and starts further left
constexpr int kEqualsX = 420, kEqualsY = 60;
constexpr int kFieldX = 600;
constexpr int kUnitX = 1380;
constexpr int kLabelWidth = 195, kLabelHeight = 255;
constexpr int kSubscriptWidth = 255, kLmaxSubscriptWidth = 375;
constexpr int kUnitWidth = 195, kWideUnitWidth = 315; // wide: "µA" and the "A" of ILmax
constexpr int kFieldWidth = 735, kFieldHeight = 315;

// A quantity row: symbol letter, subscript, "=", field and unit at fixed offsets from (x, y).
struct Row
{
    int x, y;
    std::string_view symbolName, symbol;
    std::string_view subscriptName, subscript;
    int subscriptX; // offset from x
    int subscriptWidth;
    std::string_view equalsName;
    std::string_view fieldName;
    Kind fieldKind = Kind::InputField;
    std::string_view startText = {};
    std::string_view unitName, unit;
    int unitWidth;
    std::string_view labelTooltip; // shared by the four labels of the row
    std::string_view fieldTooltip;
    std::string_view accessibleName; // the field's, with its group and unit spelled out
};

constexpr std::string_view kOhm = "\u03a9";

// clang-format off
inline constexpr std::array kRows {
    // Constant voltage, left half
    Row { .x = 60, .y = 2460,
          .symbolName = "Label17", .symbol = "I",
          .subscriptName = "Label18", .subscript = "adj",
          .subscriptX = kSubscriptX, .subscriptWidth = kSubscriptWidth,
          .equalsName = "Label20", .fieldName = "txtIadj", .startText = "50",
          .unitName = "Label19", .unit = "\u00b5A", .unitWidth = kWideUnitWidth,
          .labelTooltip = {},
          .fieldTooltip =
              "Dieser Wert liegt lt. Datenblatt typisch bei 50 \u00b5A (max bei 100 \u00b5A)",
          .accessibleName = "Konstante Spannung: Strom am Einstellanschluss Iadj in Mikroampere" },
    Row { .x = 60, .y = 2880,
          .symbolName = "Label21", .symbol = "R",
          .subscriptName = "Label22", .subscript = "1",
          .subscriptX = kDigitSubscriptX, .subscriptWidth = kSubscriptWidth,
          .equalsName = "Label24", .fieldName = "txtR1", .startText = "240",
          .unitName = "Label23", .unit = kOhm, .unitWidth = kUnitWidth,
          .labelTooltip = "dieser Widerstand sollte konstant bleiben",
          .fieldTooltip = "Dieser Widerstand sollte konstant bleiben (ca. 240 Ohm)",
          .accessibleName = "Konstante Spannung: Widerstand R1 in Ohm" },
    Row { .x = 60, .y = 3300,
          .symbolName = "Label25", .symbol = "R",
          .subscriptName = "Label26", .subscript = "2",
          .subscriptX = kDigitSubscriptX, .subscriptWidth = kSubscriptWidth,
          .equalsName = "Label28", .fieldName = "txtR2",
          .unitName = "Label27", .unit = kOhm, .unitWidth = kUnitWidth,
          .labelTooltip = "Widerstand zur Einstellung der Ausgangsspannung",
          .fieldTooltip = "Widerstand zur Einstellung der Ausgangsspannung",
          .accessibleName = "Konstante Spannung: Widerstand R2 in Ohm" },
    Row { .x = 60, .y = 3720,
          .symbolName = "Label33", .symbol = "V",
          .subscriptName = "Label34", .subscript = "out",
          .subscriptX = kSubscriptX, .subscriptWidth = kSubscriptWidth,
          .equalsName = "Label36", .fieldName = "txtVout",
          .unitName = "Label35", .unit = "V", .unitWidth = kUnitWidth,
          .labelTooltip = "konstante Ausgangsspannung",
          .fieldTooltip = "konstante Ausgangsspannung",
          .accessibleName = "Konstante Spannung: Ausgangsspannung Vout in Volt" },
    Row { .x = 1800, .y = 2460,
          .symbolName = "Label41", .symbol = "I",
          .subscriptName = "Label42", .subscript = "Lmax",
          .subscriptX = kLmaxSubscriptX, .subscriptWidth = kLmaxSubscriptWidth,
          .equalsName = "Label44", .fieldName = "txtILmax",
          .unitName = "Label43", .unit = "A", .unitWidth = kWideUnitWidth,
          .labelTooltip = "maximaler Laststrom",
          .fieldTooltip = "maximaler Laststrom",
          .accessibleName = "Konstante Spannung: maximaler Laststrom ILmax in Ampere" },
    Row { .x = 1800, .y = 2880,
          .symbolName = "Label29", .symbol = "V",
          .subscriptName = "Label30", .subscript = "in",
          .subscriptX = kSubscriptX, .subscriptWidth = kSubscriptWidth,
          .equalsName = "Label32", .fieldName = "txtVin",
          .unitName = "Label31", .unit = "V", .unitWidth = kUnitWidth,
          .labelTooltip = "Eingangsspannung",
          .fieldTooltip = "Eingangsspannung",
          .accessibleName = "Konstante Spannung: Eingangsspannung Vin in Volt" },
    Row { .x = 1800, .y = 3300,
          .symbolName = "Label37", .symbol = "P",
          .subscriptName = "Label38", .subscript = "v",
          .subscriptX = kSubscriptX, .subscriptWidth = kSubscriptWidth,
          .equalsName = "Label40", .fieldName = "txtPV", .fieldKind = Kind::ResultField,
          .unitName = "Label39", .unit = "W", .unitWidth = kUnitWidth,
          .labelTooltip = "Verlustleistung im IC",
          .fieldTooltip = "Verlustleistung im IC",
          .accessibleName = "Konstante Spannung: Verlustleistung im IC PV in Watt" },
    // Constant current, right half
    Row { .x = 3780, .y = 2460,
          .symbolName = "Label5", .symbol = "V",
          .subscriptName = "Label6", .subscript = "ref",
          .subscriptX = kSubscriptX, .subscriptWidth = kSubscriptWidth,
          .equalsName = "Label8", .fieldName = "txtVrefC", .startText = "1,25",
          .unitName = "Label7", .unit = "V", .unitWidth = kUnitWidth,
          .labelTooltip = "interne Referenzspannung",
          .fieldTooltip = "interne Referenzspannung (1,20 V ... 1,30 V)",
          .accessibleName = "Konstanter Strom: Referenzspannung Vref in Volt" },
    Row { .x = 3780, .y = 2880,
          .symbolName = "Label9", .symbol = "R",
          .subscriptName = "Label10", .subscript = "1",
          .subscriptX = kDigitSubscriptX, .subscriptWidth = kSubscriptWidth,
          .equalsName = "Label12", .fieldName = "txtR1C",
          .unitName = "Label11", .unit = kOhm, .unitWidth = kUnitWidth,
          .labelTooltip = "Widerstand zur Einstellung des konst. Ausgangsstromes",
          .fieldTooltip = "Widerstand zur Einstellung des konst. Ausgangsstromes",
          .accessibleName = "Konstanter Strom: Widerstand R1 in Ohm" },
    Row { .x = 3780, .y = 3300,
          .symbolName = "Label13", .symbol = "I",
          .subscriptName = "Label14", .subscript = "L",
          .subscriptX = kSubscriptX, .subscriptWidth = kSubscriptWidth,
          .equalsName = "Label16", .fieldName = "txtILC",
          .unitName = "Label15", .unit = "A", .unitWidth = kUnitWidth,
          .labelTooltip = "konstanter Ausgangsstrom",
          .fieldTooltip = "konstanter Ausgangsstrom",
          .accessibleName = "Konstanter Strom: Ausgangsstrom IL in Ampere" },
    Row { .x = 5460, .y = 2460,
          .symbolName = "Label45", .symbol = "V",
          .subscriptName = "Label46", .subscript = "in",
          .subscriptX = kSubscriptX, .subscriptWidth = kSubscriptWidth,
          .equalsName = "Label48", .fieldName = "txtVinC",
          .unitName = "Label47", .unit = "V", .unitWidth = kUnitWidth,
          .labelTooltip = "Eingangsspannung",
          .fieldTooltip = "Eingangsspannung",
          .accessibleName = "Konstanter Strom: Eingangsspannung Vin in Volt" },
    Row { .x = 5460, .y = 2880,
          .symbolName = "Label53", .symbol = "V",
          .subscriptName = "Label54", .subscript = "out",
          .subscriptX = kSubscriptX, .subscriptWidth = kSubscriptWidth,
          .equalsName = "Label56", .fieldName = "txtVoutC",
          .unitName = "Label55", .unit = "V", .unitWidth = kUnitWidth,
          .labelTooltip = "Ausgangsspannung",
          .fieldTooltip = "Ausgangsspannung",
          .accessibleName = "Konstanter Strom: Ausgangsspannung Vout in Volt" },
    Row { .x = 5460, .y = 3300,
          .symbolName = "Label49", .symbol = "P",
          .subscriptName = "Label50", .subscript = "v",
          .subscriptX = kSubscriptX, .subscriptWidth = kSubscriptWidth,
          .equalsName = "Label52", .fieldName = "txtPvC", .fieldKind = Kind::ResultField,
          .unitName = "Label51", .unit = "W", .unitWidth = kUnitWidth,
          .labelTooltip = "Verlustleistung im IC",
          .fieldTooltip = "Verlustleistung im IC",
          .accessibleName = "Konstanter Strom: Verlustleistung im IC Pv in Watt" },
};

inline constexpr std::array kOthers {
    Control { .kind = Kind::Label, .name = "Label2", .x = 660, .y = 60, .width = 2235, .height = 255,
              .font = Font::Bold, .text = "Konstante Spannung", .align = Align::Centre },
    Control { .kind = Kind::Label, .name = "Label1", .x = 4200, .y = 60, .width = 2235, .height = 255,
              .font = Font::Bold, .text = "Konstanter Strom", .align = Align::Centre },
    Control { .kind = Kind::Picture, .name = "Image1", .x = 600, .y = 360, .width = 2280, .height = 1710,
              .accessibleName = "Schaltbild: 317 als Konstantspannungsquelle",
              .picture = Picture::ConstantVoltage },
    Control { .kind = Kind::Picture, .name = "Image2", .x = 4140, .y = 360, .width = 2280, .height = 1710,
              .accessibleName = "Schaltbild: 317 als Konstantstromquelle",
              .picture = Picture::ConstantCurrent },
    Control { .kind = Kind::Label, .name = "Label3", .x = 60, .y = 2100, .width = 3375, .height = 255,
              .font = Font::Formula, .text = "Vout = 1,25 * (1+ R2/R1) + Iadj * R2  (in V)",
              .align = Align::Centre },
    Control { .kind = Kind::Label, .name = "Label4", .x = 4200, .y = 2100, .width = 2235, .height = 255,
              .font = Font::Formula, .text = "IL = Vref / R1   (in A)", .align = Align::Centre },
    Control { .kind = Kind::Button, .name = "btC", .x = 2400, .y = 3780, .width = 735, .height = 315,
              .font = Font::Bold, .text = "C",
              .accessibleName = "Konstante Spannung zur\u00fccksetzen" },
    Control { .kind = Kind::Button, .name = "btCC", .x = 6060, .y = 3780, .width = 735, .height = 315,
              .font = Font::Bold, .text = "C",
              .accessibleName = "Konstanter Strom zur\u00fccksetzen" },
    Control { .kind = Kind::FlagLabel, .name = "bolR", .x = 1800, .y = 3780,
              .width = 255, .height = 255, .text = "0" },
    Control { .kind = Kind::FlagLabel, .name = "bolV", .x = 2100, .y = 3780,
              .width = 255, .height = 255, .text = "0" },
    Control { .kind = Kind::FlagLabel, .name = "bolRc", .x = 5460, .y = 3780,
              .width = 255, .height = 255, .text = "0" },
    Control { .kind = Kind::FlagLabel, .name = "bolIc", .x = 5760, .y = 3780,
              .width = 255, .height = 255, .text = "0" },
};

// Tab walks these in order and wraps; Shift+Tab walks them backwards.
inline constexpr std::array<std::string_view, 15> kFocusOrder {
    "txtVrefC", "txtR1C", "txtILC", "txtIadj", "txtR1", "txtR2", "txtVin", "txtVout", "txtPV",
    "txtILmax", "txtVinC", "txtPvC", "txtVoutC", "btC", "btCC",
};
// clang-format on

constexpr std::size_t kControlCount = kRows.size() * 5 + kOthers.size();

// Every control of the window, the rows expanded into their five members.
constexpr std::array<Control, kControlCount> expand()
{
    std::array<Control, kControlCount> all {};
    std::size_t i = 0;
    for (const Row &row : kRows) {
        all[i++] = { .kind = Kind::Label,
            .name = row.symbolName,
            .x = row.x,
            .y = row.y,
            .width = kLabelWidth,
            .height = kLabelHeight,
            .font = Font::Bold,
            .text = row.symbol,
            .tooltip = row.labelTooltip };
        all[i++] = { .kind = Kind::Label,
            .name = row.subscriptName,
            .x = row.x + row.subscriptX,
            .y = row.y + kSubscriptY,
            .width = row.subscriptWidth,
            .height = kLabelHeight,
            .font = Font::Default,
            .text = row.subscript,
            .tooltip = row.labelTooltip };
        all[i++] = { .kind = Kind::Label,
            .name = row.equalsName,
            .x = row.x + kEqualsX,
            .y = row.y + kEqualsY,
            .width = kLabelWidth,
            .height = kLabelHeight,
            .font = Font::Bold,
            .text = "=",
            .tooltip = row.labelTooltip };
        all[i++] = { .kind = row.fieldKind,
            .name = row.fieldName,
            .x = row.x + kFieldX,
            .y = row.y,
            .width = kFieldWidth,
            .height = kFieldHeight,
            .font = Font::Bold,
            .text = row.startText,
            .tooltip = row.fieldTooltip,
            .accessibleName = row.accessibleName };
        all[i++] = { .kind = Kind::Label,
            .name = row.unitName,
            .x = row.x + kUnitX,
            .y = row.y,
            .width = row.unitWidth,
            .height = kLabelHeight,
            .font = Font::Bold,
            .text = row.unit,
            .tooltip = row.labelTooltip };
    }
    for (const Control &control : kOthers)
        all[i++] = control;
    return all;
}

inline constexpr std::array<Control, kControlCount> kControls = expand();

// The control of that name, or nullptr.
constexpr const Control *find(std::string_view name)
{
    for (const Control &control : kControls)
        if (control.name == name)
            return &control;
    return nullptr;
}

constexpr std::size_t count(Kind kind)
{
    std::size_t n = 0;
    for (const Control &control : kControls)
        n += control.kind == kind;
    return n;
}

// What a field holds at start and after its group's clear.
constexpr std::string_view startText(std::string_view fieldName)
{
    const Control *control = find(fieldName);
    return control ? control->text : std::string_view {};
}

} // namespace layout
