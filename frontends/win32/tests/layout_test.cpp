// SPDX-License-Identifier: MIT
// The Win32 window's layout through its real controls under Wine: what it is made of and where
// each thing stands, at 96 dpi and after a change to 192 dpi; its fonts, icons, pictures,
// buttons, tooltips and accessible names from the table; resizing moves nothing and the frame
// refuses to stay maximised. What a user sees the window do is the behaviour table's
// (contract_test.cpp).

#include "frontends/win32/pictures.h"
#include "frontends/win32/resources.h"
#include "frontends/win32/tests/driver.h"
#include "frontends/win32/text.h"
#include "layout/layout.h"

#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
// clang-format off
#include <initguid.h>
#include <oleacc.h>
// clang-format on
#include <string>
#include <vector>

namespace {

using win32::testing::Driver;
using Key = contract::Driver::Key;

std::wstring className(HWND hwnd)
{
    wchar_t name[64] {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// A control's box in the window's client coordinates.
RECT boxOf(HWND control)
{
    RECT box;
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT *>(&box), 2);
    return box;
}

RECT expectedBox(const layout::Control &control, int dpi)
{
    const auto at = [dpi](int twips) { return MulDiv(twips, dpi, 1440); };
    return { at(control.x), at(control.y), at(control.x) + at(control.width),
        at(control.y) + at(control.height) };
}

std::string show(const RECT &r)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

LOGFONTW fontOf(HWND control)
{
    LOGFONTW font {};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    GetObjectW(handle, sizeof font, &font);
    return font;
}

// The pixels of a control as it draws itself, top-down 0xRRGGBB.
std::vector<std::uint32_t> drawn(HWND control, int &width, int &height)
{
    RECT box;
    GetClientRect(control, &box);
    width = box.right;
    height = box.bottom;
    BITMAPINFO info {};
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void *bits = nullptr;
    const HDC memory = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    GdiFlush();
    const auto *pixels = static_cast<const std::uint32_t *>(bits);
    std::vector<std::uint32_t> out(pixels, pixels + std::size_t(width) * std::size_t(height));
    for (std::uint32_t &p : out)
        p &= 0xffffff;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return out;
}

// The pixels of an embedded picture, top-down 0xRRGGBB.
std::vector<std::uint32_t> embedded(int id, int &width, int &height)
{
    const win32::Bitmap picture = win32::loadPicture(GetModuleHandleW(nullptr), id);
    const HBITMAP bitmap = picture.get();
    BITMAP about {};
    GetObjectW(bitmap, sizeof about, &about);
    width = about.bmWidth;
    height = about.bmHeight;
    BITMAPINFO info {};
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    std::vector<std::uint32_t> out(std::size_t(width) * std::size_t(height));
    const HDC dc = CreateCompatibleDC(nullptr);
    GetDIBits(dc, bitmap, 0, UINT(height), out.data(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    for (std::uint32_t &p : out)
        p &= 0xffffff;
    return out;
}

// A window with the steps and checks its tests share.
class Layout : public ::testing::Test
{
public:
    Driver driver;
    win32::Frm317 &window = driver.window();

    HWND control(std::string_view name) { return driver.control(name); }
    std::u16string text(std::string_view name) { return driver.field(name).text(); }
    void typeInto(std::string_view name, std::u16string_view keys)
    {
        driver.focus(name);
        driver.press(Key::End);
        for (const char16_t c : keys)
            driver.type(c);
    }
    void expectEveryPlace(int dpi)
    {
        for (const layout::Control &control : layout::kControls)
            EXPECT_EQ(show(boxOf(this->control(control.name))), show(expectedBox(control, dpi)))
                << control.name << " at " << dpi << " dpi";
        RECT client;
        GetClientRect(window.hwnd(), &client);
        EXPECT_EQ(client.right, MulDiv(layout::kClientWidth, dpi, 1440));
        EXPECT_EQ(client.bottom, MulDiv(layout::kClientHeight, dpi, 1440));
    }
    // A move to a monitor of that density: the window follows the suggested frame.
    void changeDpi(int dpi)
    {
        RECT suggested;
        GetWindowRect(window.hwnd(), &suggested);
        SendMessageW(window.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
            reinterpret_cast<LPARAM>(&suggested));
    }
};

TEST_F(Layout, isMadeOfTheTablesControls)
{
    EXPECT_EQ(win32::windowText(window.hwnd()), win32::wide(layout::kCaption));
    const LONG style = GetWindowLongW(window.hwnd(), GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);

    std::vector<HWND> children;
    for (HWND child = GetWindow(window.hwnd(), GW_CHILD); child;) {
        children.push_back(child);
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(children.size(), layout::kControlCount);

    for (const layout::Control &control : layout::kControls) {
        SCOPED_TRACE(control.name);
        const HWND hwnd = this->control(control.name);
        ASSERT_NE(hwnd, nullptr);
        const LONG controlStyle = GetWindowLongW(hwnd, GWL_STYLE);
        EXPECT_FALSE(controlStyle & WS_CLIPSIBLINGS);
        switch (control.kind) {
        case layout::Kind::InputField:
        case layout::Kind::ResultField:
            EXPECT_EQ(className(hwnd), L"Edit");
            EXPECT_EQ(bool(controlStyle & ES_READONLY), control.kind == layout::Kind::ResultField);
            // No length limit (the edit's own default is 30000).
            EXPECT_GE(SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0), 0x7ffffffe);
            break;
        case layout::Kind::Button:
            EXPECT_EQ(className(hwnd), L"Button");
            EXPECT_EQ(controlStyle & BS_TYPEMASK, BS_OWNERDRAW);
            break;
        case layout::Kind::Label:
            EXPECT_EQ(className(hwnd), L"Static");
            EXPECT_TRUE(controlStyle & SS_NOTIFY) << "no tooltip without it";
            EXPECT_TRUE(IsWindowVisible(hwnd));
            EXPECT_EQ(win32::windowText(hwnd), win32::wide(control.text));
            break;
        case layout::Kind::FlagLabel:
            EXPECT_FALSE(IsWindowVisible(hwnd));
            EXPECT_TRUE(controlStyle & WS_BORDER);
            break;
        case layout::Kind::Picture:
            EXPECT_EQ(controlStyle & SS_TYPEMASK, SS_OWNERDRAW);
            break;
        }
    }
}

TEST_F(Layout, everyControlStandsWhereTheTableSaysAtBothDensities)
{
    expectEveryPlace(96);
    // A move to a monitor of twice the density scales every place, size and font.
    changeDpi(192);
    expectEveryPlace(192);
    EXPECT_EQ(fontOf(control("txtR1")).lfHeight, -26);
}

TEST_F(Layout, fontsFollowTheTable)
{
    struct Row
    {
        std::string_view control;
        LONG height; // at 96 dpi
        LONG weight;
        bool arial;
    };
    const Row rows[] = {
        { "txtR1", -13, 700, true }, // 9.75 pt bold
        { "btC", -13, 700, true },
        { "Label2", -13, 700, true }, // heading
        { "Label23", -13, 700, true }, // an ohm unit: Ω in the bold face
        { "Label3", -11, 700, true }, // formula line, 8.25 pt
        { "Label18", -9, 400, false }, // a subscript: the window's own font, 7 pt
        { "bolR", -9, 400, false },
    };
    for (const Row &row : rows) {
        const LOGFONTW font = fontOf(control(row.control));
        EXPECT_EQ(font.lfHeight, row.height) << row.control;
        EXPECT_EQ(font.lfWeight, row.weight) << row.control;
        EXPECT_EQ(std::wstring(font.lfFaceName) == L"Arial", row.arial) << row.control;
    }
}

// An icon's size and its pixels, top-down 0xAARRGGBB.
struct IconPicture
{
    SIZE size {};
    std::vector<std::uint32_t> pixels;
};

IconPicture pictureOf(HICON icon)
{
    IconPicture out;
    ICONINFO info {};
    if (!icon || !GetIconInfo(icon, &info))
        return out;
    if (info.hbmColor) {
        BITMAP colour {};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        out.size = { colour.bmWidth, colour.bmHeight };
        BITMAPINFO bits {};
        bits.bmiHeader = { sizeof(BITMAPINFOHEADER), colour.bmWidth, -colour.bmHeight, 1, 32,
            BI_RGB, 0, 0, 0, 0, 0 };
        out.pixels.resize(std::size_t(colour.bmWidth) * std::size_t(colour.bmHeight));
        const HDC dc = CreateCompatibleDC(nullptr);
        GetDIBits(
            dc, info.hbmColor, 0, UINT(colour.bmHeight), out.pixels.data(), &bits, DIB_RGB_COLORS);
        DeleteDC(dc);
        DeleteObject(info.hbmColor);
    }
    DeleteObject(info.hbmMask);
    return out;
}

// The icon the title bar and the task bar get: the window's own, or else its class's.
HICON windowIcon(HWND window, WPARAM which)
{
    const auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
    if (icon)
        return icon;
    return reinterpret_cast<HICON>(
        GetClassLongPtrW(window, which == ICON_BIG ? GCLP_HICON : GCLP_HICONSM));
}

// The picture of the program's .ico of exactly that size, made into an icon at its own size;
// empty if the .ico has no such picture.
IconPicture icoPicture(SIZE size)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(IDI_PROGRAM), RT_GROUP_ICON);
    if (!group)
        return {};
    const auto *directory = static_cast<const BYTE *>(LockResource(LoadResource(module, group)));
    // The group's directory: three WORDs, then an entry of 14 bytes per picture, whose width and
    // height bytes hold 0 for 256 and whose last WORD is the picture's resource id.
    WORD count = 0;
    std::memcpy(&count, directory + 4, sizeof count);
    for (WORD i = 0; i < count; ++i) {
        const BYTE *entry = directory + 6 + 14 * i;
        if ((entry[0] ? entry[0] : 256) != size.cx || (entry[1] ? entry[1] : 256) != size.cy)
            continue;
        WORD id = 0;
        std::memcpy(&id, entry + 12, sizeof id);
        const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_ICON);
        auto *bytes = static_cast<BYTE *>(LockResource(LoadResource(module, found)));
        const HICON icon = CreateIconFromResourceEx(bytes, SizeofResource(module, found), TRUE,
            0x00030000, size.cx, size.cy, LR_DEFAULTCOLOR);
        IconPicture picture = pictureOf(icon);
        DestroyIcon(icon);
        return picture;
    }
    return {};
}

TEST_F(Layout, iconsFollowTheDensity)
{
    // At the system's density the class's icons serve, at the others the window's own. The big
    // icon is the one drawn, as on Linux: 70 x 72, its 2x drawing on denser screens. The small
    // one, in the title bar, is the square Windows asks for at its density. Each is the .ico's
    // picture of that size as drawn, not another one scaled; back at 96 dpi the window keeps
    // icons of 96 dpi.
    int current = 96;
    for (const int dpi : { 96, 120, 144, 168, 192, 240, 288, 96 }) {
        if (dpi != current)
            changeDpi(dpi);
        current = dpi;
        const int times = dpi > 96 ? 2 : 1;
        const int side = GetSystemMetricsForDpi(SM_CXSMICON, UINT(dpi));
        const SIZE big { layout::kIconWidth * times, layout::kIconHeight * times };
        const SIZE small { side, side };
        for (const auto &[which, size] :
            { std::pair { ICON_BIG, big }, std::pair { ICON_SMALL, small } }) {
            const IconPicture shown = pictureOf(windowIcon(window.hwnd(), which));
            const IconPicture drawn = icoPicture(size);
            const char *kind = which == ICON_BIG ? "big" : "small";
            ASSERT_FALSE(drawn.pixels.empty())
                << "the .ico has no " << size.cx << " x " << size.cy << " picture";
            EXPECT_EQ(shown.size.cx, size.cx) << kind << " icon at " << dpi << " dpi";
            EXPECT_EQ(shown.size.cy, size.cy) << kind << " icon at " << dpi << " dpi";
            EXPECT_TRUE(shown.pixels == drawn.pixels)
                << kind << " icon at " << dpi << " dpi is not the .ico's picture of " << size.cx
                << " x " << size.cy;
        }
    }
}

TEST_F(Layout, picturesShowTheEmbeddedPixelsAtTheirNaturalSize)
{
    struct Density
    {
        int dpi, voltage, current;
    };
    for (const auto &[dpi, voltage, current] :
        { Density { 96, IDB_CONSTANT_VOLTAGE, IDB_CONSTANT_CURRENT },
            Density { 192, IDB_CONSTANT_VOLTAGE_2X, IDB_CONSTANT_CURRENT_2X },
            Density { 288, IDB_CONSTANT_VOLTAGE_3X, IDB_CONSTANT_CURRENT_3X } }) {
        if (dpi != 96)
            changeDpi(dpi);
        for (const auto &[name, id] :
            { std::pair { "Image1", voltage }, std::pair { "Image2", current } }) {
            int width = 0, height = 0, wantWidth = 0, wantHeight = 0;
            const auto shown = drawn(control(name), width, height);
            const auto want = embedded(id, wantWidth, wantHeight);
            EXPECT_EQ(width, wantWidth) << name << " at " << dpi;
            EXPECT_EQ(height, wantHeight) << name << " at " << dpi;
            EXPECT_TRUE(shown == want) << name << " at " << dpi << " differs from its bitmap";
        }
    }
}

// At every density of Windows' scale settings from 100 % to 300 %, each picture is drawn from the
// smallest of its bitmaps that is at least as large as its box, brought down to the box where it
// is larger: a picture blown up would blur.
TEST(Pictures, areNeverBlownUp)
{
    for (const int dpi : { 96, 120, 144, 168, 192, 240, 288 }) {
        const win32::Pictures pictures = win32::loadPictures(GetModuleHandleW(nullptr), UINT(dpi));
        ASSERT_TRUE(pictures.complete()) << dpi << " dpi";
        for (const auto &[name, picture] :
            { std::pair { "Image1", layout::Picture::ConstantVoltage },
                std::pair { "Image2", layout::Picture::ConstantCurrent } }) {
            const RECT box = expectedBox(*layout::find(name), dpi);
            BITMAP bitmap {};
            ASSERT_TRUE(GetObjectW(pictures.of(picture), sizeof bitmap, &bitmap));
            EXPECT_GE(bitmap.bmWidth, box.right - box.left) << name << " at " << dpi << " dpi";
            EXPECT_GE(bitmap.bmHeight, box.bottom - box.top) << name << " at " << dpi << " dpi";
            // The drawing of the next density down, a picture's width narrower, would be too small.
            EXPECT_LT(bitmap.bmWidth - layout::kPictureWidth, box.right - box.left)
                << name << " at " << dpi << " dpi";
        }
    }
}

TEST_F(Layout, buttonsAreFilledWithTheirColourInsideARaisedEdge)
{
    int width = 0, height = 0;
    const auto pixels = drawn(control("btC"), width, height);
    std::size_t red = 0, inside = 0, edge = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool isRed = pixels[std::size_t(y * width + x)] == 0xff8080;
            if (x >= 2 && y >= 2 && x < width - 2 && y < height - 2) {
                ++inside;
                red += isRed;
            } else {
                edge += isRed;
            }
        }
    }
    EXPECT_GT(red, inside * 85 / 100) << "the caption takes the rest";
    EXPECT_EQ(edge, 0u);
    // The raised edge: light at the top left, dark at the bottom right.
    const std::uint32_t topLeft = pixels[0], bottomRight = pixels.back();
    EXPECT_GT(topLeft & 0xff, bottomRight & 0xff);
}

TEST_F(Layout, tooltipsComeFromTheTable)
{
    const HWND tooltip = win32::testing::tooltipOf(window.hwnd());
    ASSERT_NE(tooltip, nullptr);
    std::size_t withTooltip = 0;
    for (const layout::Control &control : layout::kControls) {
        wchar_t buffer[256] {};
        TTTOOLINFOW tool {};
        tool.cbSize = TTTOOLINFOW_V1_SIZE;
        tool.hwnd = window.hwnd();
        tool.uId = reinterpret_cast<UINT_PTR>(this->control(control.name));
        tool.lpszText = buffer;
        const bool has =
            SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
        EXPECT_EQ(has, !control.tooltip.empty()) << control.name;
        if (has) {
            ++withTooltip;
            SendMessageW(tooltip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
            EXPECT_EQ(std::wstring(buffer), win32::wide(control.tooltip)) << control.name;
        }
    }
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), LRESULT(withTooltip));
}

TEST_F(Layout, resizingMovesNothingAndMaximisingIsUndone)
{
    SetWindowPos(window.hwnd(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    win32::testing::pumpMessages(window.hwnd());
    SetWindowPos(window.hwnd(), nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
    win32::testing::pumpMessages(window.hwnd());
    for (const layout::Control &control : layout::kControls)
        EXPECT_EQ(show(boxOf(this->control(control.name))), show(expectedBox(control, 96)))
            << control.name;

    RECT before;
    GetWindowRect(window.hwnd(), &before);
    SendMessageW(window.hwnd(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    win32::testing::pumpMessages(window.hwnd());
    EXPECT_FALSE(IsZoomed(window.hwnd()));
    RECT after;
    GetWindowRect(window.hwnd(), &after);
    EXPECT_EQ(show(after), show(before));

    typeInto("txtR2", u"480");
    ShowWindow(window.hwnd(), SW_MINIMIZE);
    ShowWindow(window.hwnd(), SW_RESTORE);
    win32::testing::pumpMessages(window.hwnd());
    EXPECT_EQ(text("txtR2"), u"480");
    EXPECT_EQ(text("txtVout"), u"3,77");
}

// Whether the accessibility property service takes a name for a window, as the window hands its
// names to it: Wine's does not (SetHwndPropStr is not implemented, E_NOTIMPL).
bool propertyServiceTakesNames()
{
    IAccPropServices *service = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
            IID_IAccPropServices, reinterpret_cast<void **>(&service))))
        return false;
    const HWND probe = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
        GetModuleHandleW(nullptr), nullptr);
    const bool takes = SUCCEEDED(service->SetHwndPropStr(
        probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, L"probe"));
    DestroyWindow(probe);
    service->Release();
    return takes;
}

// Accessible names from the table, read back as a screen reader asks for them. Where the system's
// accessibility property service takes no names (under Wine), the test is reported as skipped.
TEST_F(Layout, accessibleNamesFromTheTable)
{
    if (!propertyServiceTakesNames())
        GTEST_SKIP() << "the accessibility property service takes no names here";
    int named = 0;
    for (const layout::Control &control : layout::kControls) {
        if (control.accessibleName.empty())
            continue;
        ++named;
        IAccessible *accessible = nullptr;
        ASSERT_HRESULT_SUCCEEDED(AccessibleObjectFromWindow(this->control(control.name),
            DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void **>(&accessible)));
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR read = nullptr;
        EXPECT_EQ(accessible->get_accName(self, &read), S_OK);
        EXPECT_EQ(std::wstring(read ? read : L""), win32::wide(control.accessibleName))
            << control.name;
        SysFreeString(read);
        accessible->Release();
    }
    EXPECT_EQ(named, 17); // 13 fields, 2 buttons, 2 pictures
}

} // namespace
