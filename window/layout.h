#pragma once

// The window frm317 as data: every control with its kind, name, place and size in twips, font,
// caption or start text, alignment, tooltip and focus position. The quantity rows are given as
// an origin and five members at fixed offsets from it, as a designer would read them off a
// drawing. builder.cpp turns this into widgets.

#include <array>
#include <cstdint>
#include <string_view>

namespace layout {

// 1/1440 inch; 15 twips make one pixel at 96 dpi, and every place here is a multiple of 15.
constexpr int kTwipsPerPixel = 15;
constexpr int px(int twips) { return twips / kTwipsPerPixel; }

struct Rgb
{
    std::uint8_t r, g, b;
};

constexpr const char *kCaption = "Berechnungen zum Einsatz der Serie 317-ICs";
constexpr int kClientWidth = 7095;
constexpr int kClientHeight = 4155;
constexpr Rgb kBackColour { 255, 192, 128 };
constexpr Rgb kButtonColour { 255, 128, 128 };

enum class Kind : std::uint8_t {
    InputField, // editable text field with change and keystroke handlers
    ResultField, // read-only text field, written by the program only
    Button,
    Label,
    Flag, // hidden label with a border whose caption holds "0" or "1"
    Picture,
};

enum class Font : std::uint8_t {
    Default, // the window's own font: subscripts and flags
    Bold, // Arial 9.75 pt bold
    Formula, // Arial 8.25 pt bold
};

enum class Align : std::uint8_t { Left, Centre };

struct Control
{
    Kind kind;
    const char *name;
    int x, y, width, height; // twips
    Font font;
    const char *text; // caption, start text, or the picture's resource path
    Align align = Align::Left;
    const char *tooltip = nullptr;
    const char *accessibleName = nullptr; // what a screen reader says, units spelled out
};

// A quantity row: symbol letter, subscript, "=", field and unit at fixed offsets from (x, y).
struct Row
{
    int x, y;
    const char *symbolName, *symbol;
    const char *subscriptName, *subscript;
    const char *equalsName;
    const char *fieldName;
    const char *unitName, *unit;
    const char *labelTooltip; // shared by the four labels of the row
    const char *fieldTooltip;
    const char *accessibleName; // the field's, with its group and unit spelled out
    Kind fieldKind = Kind::InputField;
    const char *startText = "";
};

namespace offsets {
constexpr int kSubscriptX = 120, kSubscriptY = 120;
constexpr int kDigitSubscriptX = 180; // subscripts "1" and "2" stand further right
constexpr int kLmaxSubscriptX = 60; // "Lmax" is wider and starts further left
constexpr int kEqualsX = 420, kEqualsY = 60;
constexpr int kFieldX = 600;
constexpr int kUnitX = 1380;
constexpr int kLabelWidth = 195, kLabelHeight = 255;
constexpr int kSubscriptWidth = 255, kLmaxSubscriptWidth = 375;
constexpr int kWideUnitWidth = 315; // "µA" and the "A" of ILmax
constexpr int kFieldWidth = 735, kFieldHeight = 315;
} // namespace offsets

constexpr const char *kOhm = "\u03a9";

// clang-format off
inline constexpr std::array kRows {
    // Constant voltage, left half
    Row { 60, 2460, "Label17", "I", "Label18", "adj", "Label20", "txtIadj", "Label19", "\u00b5A",
          nullptr,
          "Dieser Wert liegt lt. Datenblatt typisch bei 50 \u00b5A (max bei 100 \u00b5A)",
          "Konstante Spannung: Strom am Einstellanschluss Iadj in Mikroampere",
          Kind::InputField, "50" },
    Row { 60, 2880, "Label21", "R", "Label22", "1", "Label24", "txtR1", "Label23", kOhm,
          "dieser Widerstand sollte konstant bleiben",
          "Dieser Widerstand sollte konstant bleiben (ca. 240 Ohm)",
          "Konstante Spannung: Widerstand R1 in Ohm", Kind::InputField, "240" },
    Row { 60, 3300, "Label25", "R", "Label26", "2", "Label28", "txtR2", "Label27", kOhm,
          "Widerstand zur Einstellung der Ausgangsspannung",
          "Widerstand zur Einstellung der Ausgangsspannung",
          "Konstante Spannung: Widerstand R2 in Ohm" },
    Row { 60, 3720, "Label33", "V", "Label34", "out", "Label36", "txtVout", "Label35", "V",
          "konstante Ausgangsspannung", "konstante Ausgangsspannung",
          "Konstante Spannung: Ausgangsspannung Vout in Volt" },
    Row { 1800, 2460, "Label41", "I", "Label42", "Lmax", "Label44", "txtILmax", "Label43", "A",
          "maximaler Laststrom", "maximaler Laststrom",
          "Konstante Spannung: maximaler Laststrom ILmax in Ampere" },
    Row { 1800, 2880, "Label29", "V", "Label30", "in", "Label32", "txtVin", "Label31", "V",
          "Eingangsspannung", "Eingangsspannung",
          "Konstante Spannung: Eingangsspannung Vin in Volt" },
    Row { 1800, 3300, "Label37", "P", "Label38", "v", "Label40", "txtPV", "Label39", "W",
          "Verlustleistung im IC", "Verlustleistung im IC",
          "Konstante Spannung: Verlustleistung im IC PV in Watt", Kind::ResultField },
    // Constant current, right half
    Row { 3780, 2460, "Label5", "V", "Label6", "ref", "Label8", "txtVrefC", "Label7", "V",
          "interne Referenzspannung", "interne Referenzspannung (1,20 V ... 1,30 V)",
          "Konstanter Strom: Referenzspannung Vref in Volt", Kind::InputField, "1,25" },
    Row { 3780, 2880, "Label9", "R", "Label10", "1", "Label12", "txtR1C", "Label11", kOhm,
          "Widerstand zur Einstellung des konst. Ausgangsstromes",
          "Widerstand zur Einstellung des konst. Ausgangsstromes",
          "Konstanter Strom: Widerstand R1 in Ohm" },
    Row { 3780, 3300, "Label13", "I", "Label14", "L", "Label16", "txtILC", "Label15", "A",
          "konstanter Ausgangsstrom", "konstanter Ausgangsstrom",
          "Konstanter Strom: Ausgangsstrom IL in Ampere" },
    Row { 5460, 2460, "Label45", "V", "Label46", "in", "Label48", "txtVinC", "Label47", "V",
          "Eingangsspannung", "Eingangsspannung",
          "Konstanter Strom: Eingangsspannung Vin in Volt" },
    Row { 5460, 2880, "Label53", "V", "Label54", "out", "Label56", "txtVoutC", "Label55", "V",
          "Ausgangsspannung", "Ausgangsspannung",
          "Konstanter Strom: Ausgangsspannung Vout in Volt" },
    Row { 5460, 3300, "Label49", "P", "Label50", "v", "Label52", "txtPvC", "Label51", "W",
          "Verlustleistung im IC", "Verlustleistung im IC",
          "Konstanter Strom: Verlustleistung im IC Pv in Watt", Kind::ResultField },
};

inline constexpr std::array kOthers {
    Control { Kind::Label, "Label2", 660, 60, 2235, 255, Font::Bold,
    "Konstante Spannung", Align::Centre },
    Control { Kind::Label, "Label1", 4200, 60, 2235, 255, Font::Bold,
    "Konstanter Strom", Align::Centre },
    Control { Kind::Picture, "Image1", 600, 360, 2280, 1710, Font::Default,
              ":/images/constant_voltage.raw",
              Align::Left, nullptr, "Schaltbild: 317 als Konstantspannungsquelle" },
    Control { Kind::Picture, "Image2", 4140, 360, 2280, 1710, Font::Default,
              ":/images/constant_current.raw",
              Align::Left, nullptr, "Schaltbild: 317 als Konstantstromquelle" },
    Control { Kind::Label, "Label3", 60, 2100, 3375, 255, Font::Formula,
              "Vout = 1,25 * (1+ R2/R1) + Iadj * R2  (in V)", Align::Centre },
    Control { Kind::Label, "Label4", 4200, 2100, 2235, 255, Font::Formula,
              "IL = Vref / R1   (in A)", Align::Centre },
    Control { Kind::Button, "btC", 2400, 3780, 735, 315, Font::Bold, "C", Align::Left, nullptr,
              "Konstante Spannung zur\u00fccksetzen" },
    Control { Kind::Button, "btCC", 6060, 3780, 735, 315, Font::Bold, "C", Align::Left, nullptr,
              "Konstanter Strom zur\u00fccksetzen" },
    Control { Kind::Flag, "bolR", 1800, 3780, 255, 255, Font::Default, "0" },
    Control { Kind::Flag, "bolV", 2100, 3780, 255, 255, Font::Default, "0" },
    Control { Kind::Flag, "bolRc", 5460, 3780, 255, 255, Font::Default, "0" },
    Control { Kind::Flag, "bolIc", 5760, 3780, 255, 255, Font::Default, "0" },
};

// Tab walks these in order and wraps; Shift+Tab walks them backwards.
inline constexpr std::array kFocusOrder {
    "txtVrefC", "txtR1C", "txtILC", "txtIadj", "txtR1", "txtR2", "txtVin", "txtVout", "txtPV",
    "txtILmax", "txtVinC", "txtPvC", "txtVoutC", "btC", "btCC",
};
// clang-format on

constexpr std::size_t kControlCount = kRows.size() * 5 + kOthers.size();

// Every control of the window, the rows expanded into their five members.
inline constexpr std::array<Control, kControlCount> controls()
{
    using namespace offsets;
    std::array<Control, kControlCount> all {};
    std::size_t i = 0;
    for (const Row &row : kRows) {
        const std::string_view sub = row.subscript;
        const bool digit = sub == "1" || sub == "2";
        const bool lmax = sub == "Lmax";
        const std::string_view unit = row.unit;
        const bool wideUnit = unit == "\u00b5A" || std::string_view(row.fieldName) == "txtILmax";

        all[i++] = { Kind::Label, row.symbolName, row.x, row.y, kLabelWidth, kLabelHeight,
            Font::Bold, row.symbol, Align::Left, row.labelTooltip };
        all[i++] = { Kind::Label, row.subscriptName,
            row.x
                + (digit       ? kDigitSubscriptX
                        : lmax ? kLmaxSubscriptX
                               : kSubscriptX),
            row.y + kSubscriptY, lmax ? kLmaxSubscriptWidth : kSubscriptWidth, kLabelHeight,
            Font::Default, row.subscript, Align::Left, row.labelTooltip };
        all[i++] = { Kind::Label, row.equalsName, row.x + kEqualsX, row.y + kEqualsY, kLabelWidth,
            kLabelHeight, Font::Bold, "=", Align::Left, row.labelTooltip };
        all[i++] = { row.fieldKind, row.fieldName, row.x + kFieldX, row.y, kFieldWidth,
            kFieldHeight, Font::Bold, row.startText, Align::Left, row.fieldTooltip,
            row.accessibleName };
        all[i++] = { Kind::Label, row.unitName, row.x + kUnitX, row.y,
            wideUnit ? kWideUnitWidth : kLabelWidth, kLabelHeight, Font::Bold, row.unit,
            Align::Left, row.labelTooltip };
    }
    for (const Control &control : kOthers)
        all[i++] = control;
    return all;
}

inline constexpr std::array<Control, kControlCount> kControls = controls();

} // namespace layout
