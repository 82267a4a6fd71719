// SPDX-License-Identifier: MIT
// The Win32 window's own parts under Wine: how characters reach the keystroke filter, the field
// adapter's change notification, a window that cannot be built, and the message loop. What a user
// sees the window do is the behaviour table's (contract_test.cpp).

#include "frontends/win32/controls.h"
#include "frontends/win32/tests/driver.h"
#include "frontends/win32/text.h"
#include "layout/layout.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using win32::testing::Driver;

// A fresh window with the driver on it.
class Window : public ::testing::Test
{
public:
    Driver driver;
};

// The decision for each WM_CHAR, from its key data and the Ctrl and Alt keys.
struct RouteCase
{
    const char *tag;
    WPARAM character;
    LPARAM keyData;
    bool ctrl, alt;
    win32::CharRoute::Kind kind;
    std::int16_t code;
};

class Route : public ::testing::TestWithParam<RouteCase>
{
};

constexpr LPARAM kScan(unsigned scan, bool extended = false)
{
    return LPARAM(scan) << 16 | (extended ? LPARAM(1) << 24 : 0);
}

TEST_P(Route, decides)
{
    const RouteCase &row = GetParam();
    const win32::CharRoute route = win32::routeChar(row.character, row.keyData, row.ctrl, row.alt);
    EXPECT_EQ(route.kind, row.kind);
    if (row.kind == win32::CharRoute::Typed) {
        EXPECT_EQ(route.code, row.code);
    }
}

using enum win32::CharRoute::Kind;
const RouteCase kRouteCases[] = {
    { "digit", u'5', kScan(0x06), false, false, Typed, u'5' },
    { "AltGr_character_is_typed", u'\u00b5', kScan(0x32), true, true, Typed, 0xb5 },
    { "Ctrl_A_selects_all", 1, kScan(0x1e), true, false, SelectAll, 0 },
    { "Ctrl_C_copies", 3, kScan(0x2e), true, false, EditCommand, 0 },
    { "Ctrl_V_pastes", 22, kScan(0x2f), true, false, EditCommand, 0 },
    { "Ctrl_X_cuts", 24, kScan(0x2d), true, false, EditCommand, 0 },
    { "Ctrl_Z_undoes", 26, kScan(0x2c), true, false, EditCommand, 0 },
    { "Ctrl_Backspace_meets_the_filter", 127, kScan(0x0e), true, false, Typed, 127 },
    { "Ctrl_Enter_meets_the_filter", 10, kScan(0x1c), true, false, Typed, 10 },
    { "Ctrl_code_without_Ctrl_meets_the_filter", 22, 0, false, false, Typed, 22 },
    { "keypad_decimal_character_was_typed_at_key_down", u'.', kScan(0x53), false, false,
        KeypadDecimal, 0 },
    { "main_period_meets_the_filter", u'.', kScan(0x34), false, false, Typed, u'.' },
    { "Delete_scan_code_is_not_the_keypad", u'.', kScan(0x53, true), false, false, Typed, u'.' },
    { "surrogate_half", 0xd83d, 0, false, false, Typed, std::int16_t(0xd83d) },
    { "beyond_one_unit", 0x10030, 0, false, false, Typed, 0 },
};

INSTANTIATE_TEST_SUITE_P(Win32, Route, ::testing::ValuesIn(kRouteCases),
    [](const auto &info) { return std::string(info.param.tag); });

TEST_F(Window, charactersSentOtherwiseMeetTheFilterToo)
{
    const HWND vin = driver.control("txtVin");
    SendMessageW(vin, WM_UNICHAR, u'5', 0);
    SendMessageW(vin, WM_UNICHAR, u'a', 0);
    SendMessageW(vin, WM_UNICHAR, 0x1F600, 0);
    SendMessageW(vin, WM_IME_CHAR, u'x', 0);
    SendMessageW(vin, WM_IME_CHAR, u'7', 0);
    EXPECT_EQ(driver.field("txtVin").text(), u"57");
    EXPECT_EQ(SendMessageW(vin, WM_UNICHAR, UNICODE_NOCHAR, 0), TRUE);
}

TEST(Program, closingTheWindowEndsTheLoop)
{
    win32::Frm317 window(GetModuleHandleW(nullptr), true);
    window.show(SW_SHOWNORMAL);
    PostMessageW(window.hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(window.run(), std::optional(0));
    EXPECT_EQ(window.hwnd(), nullptr);
}

TEST(Program, theLoopFinishesTheSetupWhenIdleOrBeforeTheFirstInput)
{
    // Nothing waiting: the setup is made once the queue is empty (a timer ends the loop later).
    {
        win32::Frm317 window(GetModuleHandleW(nullptr), false);
        window.show(SW_SHOWNORMAL);
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            PostQuitMessage(0);
        });
        ASSERT_NE(timer, 0u);
        EXPECT_EQ(window.run(), std::optional(0));
        EXPECT_NE(win32::testing::tooltipOf(window.hwnd()), nullptr);
    }
    // A letter already waiting meets the finished window: the keystroke filter drops it.
    {
        win32::Frm317 window(GetModuleHandleW(nullptr), false);
        window.show(SW_SHOWNORMAL);
        const HWND field = GetDlgItem(window.hwnd(), win32::controlId("txtR1"));
        PostMessageW(field, WM_CHAR, 'x', 1);
        PostQuitMessage(0);
        EXPECT_EQ(window.run(), std::optional(0));
        EXPECT_EQ(win32::windowText(field), L"240");
        EXPECT_NE(win32::testing::tooltipOf(window.hwnd()), nullptr);
    }
}

// Moves the pointer to the middle of a window, as the mouse does.
void pointAt(HWND hwnd)
{
    RECT box;
    GetWindowRect(hwnd, &box);
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dx =
        MulDiv((box.left + box.right) / 2 - left, 65535, GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1);
    input.mi.dy =
        MulDiv((box.top + box.bottom) / 2 - top, 65535, GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    SendInput(1, &input, sizeof input);
}

// The pointer's tour, which the loop's timer takes: the controls it points at in turn, and those
// whose tooltip was shown while the pointer was on them.
struct Tour
{
    HWND window = nullptr;
    std::vector<HWND> stops;
    std::vector<HWND> shown;
    bool pointing = false; // the pointer is on the next stop
    ULONGLONG patienceEnds = 0;
};
Tour *g_tour = nullptr;

// Once the window has its tooltips, points at the next stop and waits for the tooltip to show
// that stop's tool; ends the loop after the last stop, or when the patience runs out.
void CALLBACK tourStep(HWND, UINT, UINT_PTR timer, DWORD)
{
    Tour &tour = *g_tour;
    const HWND tooltip = win32::testing::tooltipOf(tour.window);
    if (tooltip && !tour.pointing) {
        pointAt(tour.stops[tour.shown.size()]);
        tour.pointing = true;
    } else if (tooltip && IsWindowVisible(tooltip)) {
        TTTOOLINFOW tool {};
        tool.cbSize = TTTOOLINFOW_V1_SIZE;
        if (SendMessageW(tooltip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool))
            && reinterpret_cast<HWND>(tool.uId) == tour.stops[tour.shown.size()]) {
            tour.shown.push_back(tour.stops[tour.shown.size()]);
            tour.pointing = false;
        }
    }
    if (tour.shown.size() == tour.stops.size() || GetTickCount64() > tour.patienceEnds) {
        KillTimer(nullptr, timer);
        PostQuitMessage(0);
    }
}

TEST(Program, pointingAtAControlShowsItsTooltip)
{
    // The tooltips learn where the pointer is from the loop alone (no control is subclassed for
    // them): from a picture, which has no tooltip, onto a label, and from there onto a field of
    // another row.
    win32::Frm317 window(GetModuleHandleW(nullptr), false);
    window.show(SW_SHOWNORMAL);
    const auto control = [&](const char *name) {
        return GetDlgItem(window.hwnd(), win32::controlId(name));
    };
    Tour tour { window.hwnd(), { control("Label21"), control("txtVin") }, {}, false,
        GetTickCount64() + 30000 };
    g_tour = &tour;
    pointAt(control("Image1"));
    ASSERT_NE(SetTimer(nullptr, 0, 50, tourStep), 0u);
    EXPECT_EQ(window.run(), std::optional(0));
    g_tour = nullptr;
    EXPECT_EQ(tour.shown, tour.stops);
}

// Refuses to make the child window of this id, as a hook of the thread may.
int g_refusedId = 0;

LRESULT CALLBACK refuseControl(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTW &create = *reinterpret_cast<const CBT_CREATEWNDW *>(lParam)->lpcs;
        if ((create.style & WS_CHILD) && reinterpret_cast<INT_PTR>(create.hMenu) == g_refusedId)
            return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(Program, aWindowMissingOneOfItsControlsIsNotBuilt)
{
    // One control of each kind, the first made and the last.
    for (const char *name :
        { "txtVrefC", "txtPV", "btCC", "Label3", "Label42", "bolIc", "Image2" }) {
        SCOPED_TRACE(name);
        g_refusedId = win32::controlId(name);
        const HHOOK hook = SetWindowsHookExW(WH_CBT, refuseControl, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook, nullptr);
        const bool built = win32::Frm317(GetModuleHandleW(nullptr), true).hwnd() != nullptr;
        UnhookWindowsHookEx(hook);
        EXPECT_FALSE(built);
        // The caller says why and ends the program; the failed window ends no message loop.
        MSG message;
        EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
    EXPECT_NE(win32::Frm317(GetModuleHandleW(nullptr), false).hwnd(), nullptr);
}

// A field on an edit of its own, whose parent hands the edit's EN_CHANGE to the field or keeps it.
class LoneField
{
public:
    explicit LoneField(bool handsOnChanges)
        : m_handsOn(handsOnChanges)
    {
        WNDCLASSEXW parentClass {};
        parentClass.cbSize = sizeof parentClass;
        parentClass.lpfnWndProc = parentProc;
        parentClass.hInstance = GetModuleHandleW(nullptr);
        parentClass.lpszClassName = L"regler317.test.parent";
        RegisterClassExW(&parentClass); // fails harmlessly once it exists
        m_parent = CreateWindowExW(0, parentClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 200, 100,
            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(m_parent, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_edit = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 100,
            20, m_parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        field = std::make_unique<win32::Field>(m_edit);
    }
    ~LoneField()
    {
        field.reset();
        DestroyWindow(m_parent);
    }
    LoneField(const LoneField &) = delete;
    LoneField &operator=(const LoneField &) = delete;

    [[nodiscard]] HWND edit() const { return m_edit; }

    std::unique_ptr<win32::Field> field;

private:
    static LRESULT CALLBACK parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        const auto *self = reinterpret_cast<LoneField *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && self->m_handsOn
            && self->field)
            self->field->editChanged();
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    bool m_handsOn;
    HWND m_parent = nullptr;
    HWND m_edit = nullptr;
};

// A program write raises the change itself, once, with the new text in place, whether the edit's
// own EN_CHANGE comes through or not, and for an unchanged text too; the edit's EN_CHANGE of
// another change raises it where the window hands it on.
TEST(Field, raisesTheChangeOfAWriteItselfOnce)
{
    for (const bool handsOn : { true, false }) {
        SCOPED_TRACE(handsOn ? "EN_CHANGE handed on" : "EN_CHANGE kept");
        LoneField lone(handsOn);
        std::vector<std::u16string> seen;
        lone.field->setChangeHandler([&] { seen.push_back(lone.field->text()); });
        for (const std::u16string_view text : { u"12", u"12", u"", u"" }) {
            seen.clear();
            lone.field->setText(text);
            EXPECT_EQ(seen, std::vector<std::u16string> { std::u16string(text) });
        }
        seen.clear();
        SendMessageW(lone.edit(), WM_CHAR, '5', 1);
        EXPECT_EQ(seen.size(), handsOn ? 1u : 0u);
    }
}

} // namespace
