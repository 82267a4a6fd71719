// SPDX-License-Identifier: MIT
#pragma once

// Owners of GDI objects, icons and memory device contexts: each deletes its object when it goes or
// is replaced; and a selection into a device context that is undone when it goes.

#include <memory>
#include <type_traits>
#include <windows.h>

namespace win32 {

struct GdiDeleter
{
    void operator()(void *object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};
struct IconDeleter
{
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct DcDeleter
{
    void operator()(HDC dc) const { DeleteDC(dc); }
};

using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiDeleter>;
using Brush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiDeleter>;
using Bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiDeleter>;
using Icon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;
// A device context of CreateCompatibleDC or CreateDC.
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;

// Selects a font, brush, pen or bitmap into a device context, and selects the object it replaced
// back when it goes, so that the context never keeps the object past its owner's life. Declared
// after the owners of both, it goes before them.
class Selection
{
public:
    Selection(HDC dc, HGDIOBJ object)
        : m_dc(dc)
        , m_replaced(SelectObject(dc, object))
    { }
    ~Selection()
    {
        if (*this)
            SelectObject(m_dc, m_replaced);
    }
    Selection(const Selection &) = delete;
    Selection &operator=(const Selection &) = delete;

    // Whether the object was selected.
    explicit operator bool() const { return m_replaced && m_replaced != HGDI_ERROR; }

private:
    HDC m_dc;
    HGDIOBJ m_replaced;
};

} // namespace win32
