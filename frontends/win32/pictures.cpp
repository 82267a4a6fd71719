// SPDX-License-Identifier: MIT
#include "frontends/win32/pictures.h"

#include "frontends/win32/resources.h"

namespace win32 {

namespace {

Bitmap loadBitmap(HINSTANCE instance, int id)
{
    return Bitmap(static_cast<HBITMAP>(
        LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

} // namespace

HBITMAP Pictures::of(layout::Picture picture) const
{
    if (picture == layout::Picture::ConstantVoltage)
        return constantVoltage.get();
    return picture == layout::Picture::ConstantCurrent ? constantCurrent.get() : nullptr;
}

Pictures loadPictures(HINSTANCE instance, UINT dpi)
{
    if (dpi <= USER_DEFAULT_SCREEN_DPI)
        return { loadBitmap(instance, IDB_CONSTANT_VOLTAGE),
            loadBitmap(instance, IDB_CONSTANT_CURRENT) };
    if (dpi <= 2 * USER_DEFAULT_SCREEN_DPI)
        return { loadBitmap(instance, IDB_CONSTANT_VOLTAGE_2X),
            loadBitmap(instance, IDB_CONSTANT_CURRENT_2X) };
    return { loadBitmap(instance, IDB_CONSTANT_VOLTAGE_3X),
        loadBitmap(instance, IDB_CONSTANT_CURRENT_3X) };
}

void drawPicture(const DRAWITEMSTRUCT &item, HBITMAP bitmap)
{
    BITMAP info {};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info))
        return;
    const RECT &box = item.rcItem;
    const MemoryDc memory(CreateCompatibleDC(item.hDC));
    if (!memory)
        return;
    const Selection selected(memory.get(), bitmap);
    if (!selected)
        return;
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (info.bmWidth == width && info.bmHeight == height) {
        BitBlt(item.hDC, box.left, box.top, width, height, memory.get(), 0, 0, SRCCOPY);
    } else {
        SetStretchBltMode(item.hDC, HALFTONE);
        SetBrushOrgEx(item.hDC, 0, 0, nullptr);
        StretchBlt(item.hDC, box.left, box.top, width, height, memory.get(), 0, 0, info.bmWidth,
            info.bmHeight, SRCCOPY);
    }
}

Icon loadIcon(HINSTANCE instance, WPARAM which, UINT dpi)
{
    // Windows takes the .ico's picture of the size asked for, where it has one.
    int width = GetSystemMetricsForDpi(SM_CXSMICON, dpi);
    int height = GetSystemMetricsForDpi(SM_CYSMICON, dpi);
    if (which == ICON_BIG) {
        const int times = dpi > USER_DEFAULT_SCREEN_DPI ? 2 : 1;
        width = layout::kIconWidth * times;
        height = layout::kIconHeight * times;
    }
    return Icon(static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, width, height, 0)));
}

} // namespace win32
