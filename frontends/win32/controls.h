// SPDX-License-Identifier: MIT
#pragma once

// Builds the controls of the layout table as child windows of the window: each of its kind, at its
// place for a density, with its caption or start text and font; the tooltips; the buttons' look.

#include "layout/layout.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace win32 {

// A control's id is kFirstControlId plus its index in layout::kControls, so GetDlgItem finds a
// control by its table name and an id leads back to the table. Ids start above IDOK (1) and
// IDCANCEL (2), which Enter and Escape send to the window through IsDialogMessageW: no control
// answers to them, so those keys press nothing.
inline constexpr int kFirstControlId = 100;

// The id of the table's control of that name; 0, no control's id, where the table has none.
constexpr int controlId(std::string_view name)
{
    const layout::Control *control = layout::find(name);
    return control ? kFirstControlId + static_cast<int>(control - layout::kControls.data()) : 0;
}

// The table's index of a control id, or kControlCount where it is no control's.
constexpr std::size_t tableIndex(int id)
{
    return id >= kFirstControlId && id < kFirstControlId + static_cast<int>(layout::kControlCount)
        ? static_cast<std::size_t>(id - kFirstControlId)
        : layout::kControlCount;
}

// A length of the table in twips as pixels at dpi.
[[nodiscard]] int scale(int twips, UINT dpi);

// The indices of the table's controls in the order they are made. A new control goes beneath those
// made before it, and Tab walks that z-order: so the focusable controls come first, in the focus
// order, and then the labels and pictures, which thus lie beneath the fields (the "=" labels reach
// under them).
constexpr std::array<std::size_t, layout::kControlCount> creationOrder()
{
    std::array<std::size_t, layout::kControlCount> order {};
    std::array<bool, layout::kControlCount> placed {};
    std::size_t made = 0;
    for (std::string_view name : layout::kFocusOrder) {
        const std::size_t index = tableIndex(controlId(name));
        order[made++] = index;
        placed.at(index) = true;
    }
    for (std::size_t i = 0; i < layout::kControlCount; ++i)
        if (!placed[i])
            order[made++] = i;
    return order;
}

// Makes the control of the table at index as a child of window, at its place for dpi with font:
// nullptr where it cannot be made. Each is made at its place with its font, as moving 77 controls
// afterwards costs start-up time.
[[nodiscard]] HWND createControl(HWND window, std::size_t index, UINT dpi, HFONT font);

// Moves a control of the table to its place at dpi and gives it font.
void placeControl(HWND hwnd, const layout::Control &control, UINT dpi, HFONT font);

// A tooltip control that shows the table's tooltips over the window's controls, or nullptr where
// it or one of its tools cannot be made; texts keeps the texts it shows. It learns where the
// pointer is from the mouse messages of those controls that are relayed to it (TTM_RELAYEVENT).
// Needs comctl32.
[[nodiscard]] HWND createTooltips(HWND window, std::vector<std::wstring> &texts);

// Draws a button of the table: a flat panel of fill with the classic bevel, raised, sunken while
// pressed, and its caption in font.
void drawButton(const DRAWITEMSTRUCT &item, HBRUSH fill, HFONT font, UINT dpi);

} // namespace win32
