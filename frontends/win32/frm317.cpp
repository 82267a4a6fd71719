// SPDX-License-Identifier: MIT
#include "frontends/win32/frm317.h"

#include "calc/groups.h"
#include "frontends/win32/accessibility.h"
#include "frontends/win32/controls.h"
#include "frontends/win32/later_dlls.h"
#include "frontends/win32/text.h"
#include "layout/layout.h"

#include <commctrl.h>
#include <cstdlib>
#include <utility>
#include <windowsx.h>

namespace win32 {

namespace {

constexpr DWORD kFrameStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kVoltageClear = controlId("btC");
constexpr int kCurrentClear = controlId("btCC");
static_assert(kVoltageClear != 0 && kCurrentClear != 0);

COLORREF colour(layout::Rgb rgb) { return RGB(rgb.r, rgb.g, rgb.b); }

bool isInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST)
        || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// The mouse messages that tooltips follow.
bool isRelayed(UINT message)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return true;
    default:
        return false;
    }
}

// The calculators bind the fields and flags they name; a name the table lacks is a fault of the
// program, not of the system it runs on, and stops it at once.
template <typename T> T &named(T *object)
{
    if (!object)
        std::abort();
    return *object;
}

} // namespace

bool Frm317::registerClass(HINSTANCE instance)
{
    WNDCLASSEXW existing {};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, kWindowClass, &existing))
        return true;
    // The class keeps its icons for the life of the process. Not shared: a shared load hands back
    // the first size loaded, whatever size is asked for.
    Icon big = loadIcon(instance, ICON_BIG, GetDpiForSystem());
    Icon small = loadIcon(instance, ICON_SMALL, GetDpiForSystem());
    if (!big || !small)
        return false;
    const WNDCLASSEXW windowClass {
        .cbSize = sizeof windowClass,
        .style = 0,
        .lpfnWndProc = windowProc,
        .cbClsExtra = 0,
        .cbWndExtra = 0,
        .hInstance = instance,
        .hIcon = big.get(),
        .hCursor = LoadCursorW(nullptr, IDC_ARROW),
        .hbrBackground = nullptr, // the window paints its own back colour
        .lpszMenuName = nullptr,
        .lpszClassName = kWindowClass,
        .hIconSm = small.get(),
    };
    if (!RegisterClassExW(&windowClass))
        return false;
    (void)big.release();
    (void)small.release();
    return true;
}

Frm317::Frm317(HINSTANCE instance, bool endsProgram)
    : m_instance(instance)
    , m_endsProgram(endsProgram)
{
    if (!registerClass(instance))
        return;
    const UINT systemDpi = GetDpiForSystem();
    RECT frame { 0, 0, scale(layout::kClientWidth, systemDpi),
        scale(layout::kClientHeight, systemDpi) };
    AdjustWindowRectExForDpi(&frame, kFrameStyle, FALSE, 0, systemDpi);
    // WM_CREATE builds everything; where it fails, no window is made and m_hwnd is reset.
    CreateWindowExW(0, kWindowClass, wide(layout::kCaption).c_str(), kFrameStyle, CW_USEDEFAULT,
        CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
        instance, this);
}

Frm317::~Frm317()
{
    if (m_hwnd)
        DestroyWindow(m_hwnd);
    if (m_comInitialised)
        later::coUninitialize();
}

void Frm317::show(int showCommand)
{
    ShowWindow(m_hwnd, showCommand);
    UpdateWindow(m_hwnd);
    SetFocus(GetDlgItem(m_hwnd, controlId(layout::kFocusOrder.front())));
}

const Frm317::Child *Frm317::child(int id) const
{
    const std::size_t index = tableIndex(id);
    return index < m_children.size() ? &m_children[index] : nullptr;
}

Field *Frm317::field(std::string_view name) const
{
    const Child *found = child(controlId(name));
    return found ? found->field.get() : nullptr;
}

FlagLabel *Frm317::flagLabel(std::string_view name) const
{
    const Child *found = child(controlId(name));
    return found ? found->flag.get() : nullptr;
}

std::optional<int> Frm317::run()
{
    const HWND window = m_hwnd;
    MSG message;
    for (;;) {
        // The rest of the setup waits until the queue is first empty, when the drawn window has
        // gone to the screen, or until the first input, which must meet the finished window.
        if (!m_setUp
            && (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) || isInput(message.message))
            && !finishSetup()) {
            m_endsProgram = false; // the caller ends the program
            DestroyWindow(m_hwnd);
            return std::nullopt;
        }
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(message.wParam);
        if (got == -1)
            return 1;
        relayToTooltips(message);
        if (!IsWindow(window) || !IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void Frm317::relayToTooltips(const MSG &message) const
{
    if (!m_tooltip || !isRelayed(message.message))
        return;
    const int id = GetDlgCtrlID(message.hwnd);
    const Child *made = child(id);
    if (made && made->hwnd == message.hwnd && !layout::kControls[tableIndex(id)].tooltip.empty())
        SendMessageW(m_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
}

LRESULT CALLBACK Frm317::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *self =
            static_cast<Frm317 *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        self->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto *self = reinterpret_cast<Frm317 *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // Nothing may unwind through the system's code that called us; the calculators report their
    // own failures without exceptions, so only an exhausted memory could end up here.
    try {
        return self->handle(message, wParam, lParam);
    } catch (...) {
        if (message != WM_CREATE)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        // A window that could not be built: as onCreate's failure.
        self->m_endsProgram = false;
        return -1;
    }
}

LRESULT Frm317::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = m_hwnd;
    switch (message) {
        HANDLE_MSG(hwnd, WM_CREATE, onCreate);
        HANDLE_MSG(hwnd, WM_COMMAND, onCommand);
        HANDLE_MSG(hwnd, WM_CTLCOLORSTATIC, onCtlColorStatic);
        HANDLE_MSG(hwnd, WM_ERASEBKGND, onEraseBkgnd);
        HANDLE_MSG(hwnd, WM_DRAWITEM, onDrawItem);
        HANDLE_MSG(hwnd, WM_SIZE, onSize);
        HANDLE_MSG(hwnd, WM_DESTROY, onDestroy);
    case WM_DPICHANGED:
        onDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT *>(lParam));
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        m_hwnd = nullptr;
        m_tooltip = nullptr;
        m_groups.reset();
        m_children.clear();
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

BOOL Frm317::onCreate(HWND hwnd, LPCREATESTRUCT)
{
    // FALSE makes WM_CREATE fail: the system then destroys the window, and CreateWindowExW returns
    // no window.
    m_dpi = GetDpiForWindow(hwnd);
    m_backBrush.reset(CreateSolidBrush(colour(layout::kBackColour)));
    m_buttonBrush.reset(CreateSolidBrush(colour(layout::kButtonColour)));
    if (!m_backBrush || !m_buttonBrush || !loadDpiResources() || !buildControls()) {
        // The window being destroyed ends no message loop: the caller reports the failure.
        m_endsProgram = false;
        return FALSE;
    }
    // The frame was made for the system's dpi; a window that opens on a screen of another one
    // takes that screen's.
    if (m_dpi != GetDpiForSystem())
        placeControls();
    bindGroups();
    return TRUE;
}

bool Frm317::buildControls()
{
    m_children.resize(layout::kControlCount);
    for (const std::size_t i : creationOrder()) {
        const layout::Control &control = layout::kControls[i];
        Child &made = m_children[i];
        made.hwnd = createControl(m_hwnd, i, m_dpi, m_fonts.of(control.font));
        if (!made.hwnd)
            return false;
        if (control.kind == layout::Kind::InputField || control.kind == layout::Kind::ResultField)
            made.field = std::make_unique<Field>(made.hwnd);
        else if (control.kind == layout::Kind::FlagLabel)
            made.flag = std::make_unique<FlagLabel>(made.hwnd);
    }
    return true;
}

bool Frm317::finishSetup()
{
    // The tooltips and the accessible names need comctl32 and COM, whose loading the first frame
    // need not wait for, nor for the subclasses of the fields (two requests to Wine's server
    // each): nobody types, points at a label or asks for a name before the window is drawn, and
    // run() does this before it hands on any input.
    if (m_setUp)
        return true;
    if (!m_hwnd || !later::loadCommonControls())
        return false;
    for (const Child &made : m_children)
        if (made.field && !made.field->attach())
            return false;
    m_tooltip = createTooltips(m_hwnd, m_tooltipTexts);
    if (!m_tooltip)
        return false;
    m_comInitialised = later::coInitialize();
    std::vector<std::pair<HWND, std::wstring>> names;
    for (std::size_t i = 0; i < layout::kControlCount; ++i)
        if (!layout::kControls[i].accessibleName.empty())
            names.emplace_back(m_children[i].hwnd, wide(layout::kControls[i].accessibleName));
    // Where the system lacks the service (Wine has none), the controls keep their own names.
    setAccessibleNames(names);
    m_setUp = true;
    return true;
}

bool Frm317::loadDpiResources()
{
    Fonts fonts = makeFonts(m_dpi);
    Pictures pictures = loadPictures(m_instance, m_dpi);
    if (!fonts.complete() || !pictures.complete())
        return false;
    m_fonts = std::move(fonts);
    m_pictures = std::move(pictures);

    // The class's icons have the sizes of the system's density; at another one the window gets
    // its own, of the sizes of its density. A window that opens at the system's density thus
    // hands the window manager its icons once, not twice.
    if (m_dpi == GetDpiForSystem() && !m_bigIcon)
        return true;
    Icon big = loadIcon(m_instance, ICON_BIG, m_dpi);
    Icon small = loadIcon(m_instance, ICON_SMALL, m_dpi);
    if (!big || !small)
        return false;
    SendMessageW(m_hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    SendMessageW(m_hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    m_bigIcon = std::move(big);
    m_smallIcon = std::move(small);
    return true;
}

void Frm317::placeControls()
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        const layout::Control &control = layout::kControls[i];
        placeControl(m_children[i].hwnd, control, m_dpi, m_fonts.of(control.font));
    }

    // The client area at the new density, inside the frame as it is drawn now.
    RECT window, client;
    GetWindowRect(m_hwnd, &window);
    GetClientRect(m_hwnd, &client);
    const int frameWidth = (window.right - window.left) - client.right;
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    SetWindowPos(m_hwnd, nullptr, 0, 0, scale(layout::kClientWidth, m_dpi) + frameWidth,
        scale(layout::kClientHeight, m_dpi) + frameHeight,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void Frm317::bindGroups()
{
    m_groups = std::make_unique<calc::Groups>(
        [this](std::string_view name) -> calc::TextField & { return named(field(name)); },
        [this](std::string_view name) -> calc::FlagLabel & { return named(flagLabel(name)); });
}

void Frm317::onCommand(HWND, int id, HWND, UINT code)
{
    // IDOK and IDCANCEL (Enter and Escape) are no control's ids and do nothing.
    const Child *made = child(id);
    if (!made)
        return;
    if (code == EN_CHANGE && made->field)
        made->field->editChanged();
    else if (code == BN_CLICKED && id == kVoltageClear)
        m_groups->voltage.btC_Click();
    else if (code == BN_CLICKED && id == kCurrentClear)
        m_groups->current.btCC_Click();
}

HBRUSH Frm317::onCtlColorStatic(HWND, HDC dc, HWND control, int)
{
    const Child *made = child(GetDlgCtrlID(control));
    if (made && made->field) {
        // A result field: read-only, but white like every field.
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return GetSysColorBrush(COLOR_WINDOW);
    }
    // Labels stand on the orange: its brush, not a hollow one, so that a new caption erases the
    // old; the text stays dark on it under any colour scheme.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, colour(layout::kBackColour));
    return m_backBrush.get();
}

BOOL Frm317::onEraseBkgnd(HWND hwnd, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, m_backBrush.get());
    return TRUE;
}

void Frm317::onDrawItem(HWND, const DRAWITEMSTRUCT *item)
{
    const std::size_t index = tableIndex(static_cast<int>(item->CtlID));
    if (index >= layout::kControlCount)
        return;
    const layout::Control &control = layout::kControls[index];
    if (control.kind == layout::Kind::Button)
        drawButton(*item, m_buttonBrush.get(), m_fonts.bold.get(), m_dpi);
    else if (control.kind == layout::Kind::Picture)
        drawPicture(*item, m_pictures.of(control.picture));
}

void Frm317::onSize(HWND hwnd, UINT state, int, int)
{
    // The window offers no maximise; where a window manager maximises it anyway, it goes back,
    // once the maximise under way has ended.
    if (state == SIZE_MAXIMIZED)
        PostMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
}

void Frm317::onDestroy(HWND)
{
    if (m_endsProgram)
        PostQuitMessage(0);
}

void Frm317::onDpiChanged(UINT dpi, const RECT &suggested)
{
    m_dpi = dpi;
    SetWindowPos(m_hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
        suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the new density's fonts or pictures cannot be made, the old ones serve.
    loadDpiResources();
    placeControls();
}

} // namespace win32
