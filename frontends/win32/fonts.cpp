// SPDX-License-Identifier: MIT
#include "frontends/win32/fonts.h"

#include "frontends/win32/text.h"

namespace win32 {

namespace {

// Fonts by negative pixel height: the character height of points at dpi.
int height(double points, UINT dpi)
{
    // The factor 100 keeps hundredths of a point through the integer cast, and 7200 is 72 points
    // per inch times 100. For example, 8.25 points at 96 dpi give 825 * 96 / 7200 = 11, so -11.
    return -MulDiv(static_cast<int>(points * 100), static_cast<int>(dpi), 7200);
}

Font boldFont(double points, UINT dpi)
{
    return Font(CreateFontW(height(points, dpi), 0, 0, 0, layout::kBoldWeight, FALSE, FALSE, FALSE,
        ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_SWISS, wide(layout::kFace).c_str()));
}

Font subscriptFont(UINT dpi)
{
    LOGFONTW font {};
    // An empty font makes complete() false, and loadDpiResources() then keeps the fonts it had.
    if (!GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font))
        return {};
    font.lfHeight = height(layout::kSubscriptPoints, dpi);
    // Zero lets the font mapper pick a width to suit the new height; the stock font's own width
    // belongs to its old one.
    font.lfWidth = 0;
    font.lfWeight = FW_NORMAL;
    return Font(CreateFontIndirectW(&font));
}

} // namespace

// The handle stays owned by this Fonts, so controls need the new one once the set is replaced.
HFONT Fonts::of(layout::Font font) const
{
    switch (font) {
    case layout::Font::Bold:
        return bold.get();
    case layout::Font::Formula:
        return formula.get();
    case layout::Font::Default:
        break;
    }
    return subscript.get();
}

Fonts makeFonts(UINT dpi)
{
    return { boldFont(layout::kBoldPoints, dpi), boldFont(layout::kFormulaPoints, dpi),
        subscriptFont(dpi) };
}

} // namespace win32
