// SPDX-License-Identifier: MIT
#include "frontends/win32/pictures.h"

#include "frontends/win32/resources.h"

#include <cstdint>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace win32 {

namespace {

// The largest picture the program takes, in pixels a side: well above the 3x drawings.
constexpr std::uint32_t kLargestSide = 2048;

// Copying the four bytes instead of casting the pointer means the address needs no alignment. The
// caller makes sure that four bytes are there; 00 08 00 00 gives 2048.
std::uint32_t readNumber(const unsigned char *bytes)
{
    std::uint32_t number = 0;
    std::memcpy(&number, bytes, sizeof number); // little-endian, as Windows on x86
    return number;
}

} // namespace

Bitmap loadPicture(HINSTANCE instance, int id)
{
    const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_RCDATA);
    const HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const auto *stream =
        static_cast<const unsigned char *>(loaded ? LockResource(loaded) : nullptr);
    if (!stream)
        return {};
    // The picture's width and height, then its RGB rows as a zlib stream.
    constexpr std::size_t kHeader = 8;
    const DWORD size = SizeofResource(instance, found);
    // Both values are unsigned, so this check also keeps size - kHeader below from wrapping round.
    if (size < kHeader)
        return {};
    const std::uint32_t width = readNumber(stream), height = readNumber(stream + 4);
    // Checked before anything is allocated: 2048 x 2048 pixels need 12582912 bytes, and a larger
    // side ends here.
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide)
        return {};
    std::vector<unsigned char> data(std::size_t(width) * height * 3);
    uLongf length = uLongf(data.size());
    // length goes in as the buffer's capacity and comes back as the bytes written. Too much data
    // makes uncompress fail, but too little still gives Z_OK, so the length is compared as well.
    if (uncompress(data.data(), &length, stream + kHeader, uLong(size - kHeader)) != Z_OK
        || length != data.size())
        return {};

    BITMAPINFO info {};
    // The negative height puts the top row first, the order the rows are stored in. Rows of 32-bit
    // pixels have no padding, so one pointer can run through the whole picture below.
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), LONG(width), -LONG(height), 1, 32, BI_RGB, 0, 0, 0,
        0, 0 };
    void *bits = nullptr;
    Bitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        return {};
    auto *pixel = static_cast<std::uint32_t *>(bits);
    // The bytes FF 80 80 become 0x00ff8080; the top byte stays 0.
    for (const unsigned char *rgb = data.data(); rgb != data.data() + data.size(); rgb += 3)
        *pixel++ = std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
    return bitmap;
}

HBITMAP Pictures::of(layout::Picture picture) const
{
    if (picture == layout::Picture::ConstantVoltage)
        return constantVoltage.get();
    return picture == layout::Picture::ConstantCurrent ? constantCurrent.get() : nullptr;
}

Pictures loadPictures(HINSTANCE instance, UINT dpi)
{
    if (dpi <= USER_DEFAULT_SCREEN_DPI)
        return { loadPicture(instance, IDB_CONSTANT_VOLTAGE),
            loadPicture(instance, IDB_CONSTANT_CURRENT) };
    // Both limits are inclusive: 192 dpi still takes the 2x drawings, 193 dpi the 3x ones.
    if (dpi <= 2 * USER_DEFAULT_SCREEN_DPI)
        return { loadPicture(instance, IDB_CONSTANT_VOLTAGE_2X),
            loadPicture(instance, IDB_CONSTANT_CURRENT_2X) };
    return { loadPicture(instance, IDB_CONSTANT_VOLTAGE_3X),
        loadPicture(instance, IDB_CONSTANT_CURRENT_3X) };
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
    // Declared after memory and so destroyed before it, while the DC still exists.
    const Selection selected(memory.get(), bitmap);
    if (!selected)
        return;
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (info.bmWidth == width && info.bmHeight == height) {
        BitBlt(item.hDC, box.left, box.top, width, height, memory.get(), 0, 0, SRCCOPY);
    } else {
        // HALFTONE averages the source pixels where the other modes drop or combine them. Windows
        // wants the brush origin set again after choosing it.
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
        // At 120 dpi the big icon is already 140 x 144; it does not grow further at 288.
        const int times = dpi > USER_DEFAULT_SCREEN_DPI ? 2 : 1;
        width = layout::kIconWidth * times;
        height = layout::kIconHeight * times;
    }
    // Without LR_SHARED each call makes a new icon, which its holder has to destroy.
    return Icon(static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, width, height, 0)));
}

} // namespace win32
