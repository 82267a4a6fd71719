#include "frontends/win32/frm317.h"

#include "calc/groups.h"
#include "frontends/win32/accessibility.h"
#include "frontends/win32/later_dlls.h"
#include "frontends/win32/resources.h"
#include "frontends/win32/text.h"
#include "layout/layout.h"

#include <algorithm>
#include <commctrl.h>
#include <imm.h>
#include <objbase.h>
#include <windowsx.h>

namespace win32 {

namespace {

// Control ids start above IDOK (1) and IDCANCEL (2), which Enter and Escape send to the window
// through IsDialogMessageW: no control answers to them, so those keys press nothing.
constexpr int kFirstId = 100;
constexpr DWORD kFrameStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

COLORREF colour(layout::Rgb rgb) { return RGB(rgb.r, rgb.g, rgb.b); }

bool isField(layout::Kind kind)
{
    return kind == layout::Kind::InputField || kind == layout::Kind::ResultField;
}

// Window class and styles of a control of the table.
std::pair<const wchar_t *, DWORD> classAndStyle(const layout::Control &control)
{
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    switch (control.kind) {
    case layout::Kind::InputField:
        return { WC_EDITW, child | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL };
    case layout::Kind::ResultField:
        return { WC_EDITW, child | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY };
    case layout::Kind::Button:
        return { WC_BUTTONW, child | WS_TABSTOP | BS_OWNERDRAW };
    case layout::Kind::Label:
        // SS_NOTIFY: a label answers the pointer, so that its tooltip shows.
        return { WC_STATICW,
            child | SS_NOTIFY | SS_NOPREFIX
                | (control.align == layout::Align::Centre ? SS_CENTER : SS_LEFT) };
    case layout::Kind::FlagLabel:
        return { WC_STATICW, WS_CHILD | WS_BORDER | SS_LEFT | SS_NOPREFIX };
    case layout::Kind::Picture:
        return { WC_STATICW, child | SS_OWNERDRAW };
    }
    return { WC_STATICW, child };
}

int pictureResource(layout::Picture picture, bool dense)
{
    if (picture == layout::Picture::ConstantVoltage)
        return dense ? IDB_CONSTANT_VOLTAGE_2X : IDB_CONSTANT_VOLTAGE;
    return dense ? IDB_CONSTANT_CURRENT_2X : IDB_CONSTANT_CURRENT;
}

// Fonts by negative pixel height: the character height of points at dpi.
int fontHeight(double points, UINT dpi)
{
    return -MulDiv(static_cast<int>(points * 100), static_cast<int>(dpi), 7200);
}

Font boldFont(double points, UINT dpi)
{
    return Font(CreateFontW(fontHeight(points, dpi), 0, 0, 0, layout::kBoldWeight, FALSE, FALSE,
        FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_SWISS, wide(layout::kFace).c_str()));
}

// The window's own font, which only the subscripts and the hidden flags show: the face of the
// default GUI font, regular, at the table's subscript size (the default GUI font's own 8 points
// would cut "Lmax" off).
Font standardFont(UINT dpi)
{
    LOGFONTW font {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = fontHeight(layout::kSubscriptPoints, dpi);
    font.lfWidth = 0;
    font.lfWeight = FW_NORMAL;
    return Font(CreateFontIndirectW(&font));
}

bool isInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST)
        || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// The program's icon, ICON_BIG or ICON_SMALL, at the size Windows draws it at that density. The
// .ico holds the sizes of 96, 120, 144 and 192 dpi, which thus come as drawn; for other densities
// Windows scales the nearest picture.
Icon loadIcon(HINSTANCE instance, WPARAM which, UINT dpi)
{
    const bool big = which == ICON_BIG;
    const int width = GetSystemMetricsForDpi(big ? SM_CXICON : SM_CXSMICON, dpi);
    const int height = GetSystemMetricsForDpi(big ? SM_CYICON : SM_CYSMICON, dpi);
    return Icon(static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, width, height, 0)));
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
    const WNDCLASSEXW windowClass {
        .cbSize = sizeof windowClass,
        .style = 0,
        .lpfnWndProc = windowProc,
        .cbClsExtra = 0,
        .cbWndExtra = 0,
        .hInstance = instance,
        .hIcon = loadIcon(instance, ICON_BIG, GetDpiForSystem()).release(),
        .hCursor = LoadCursorW(nullptr, IDC_ARROW),
        .hbrBackground = nullptr, // the window paints its own back colour
        .lpszMenuName = nullptr,
        .lpszClassName = kWindowClass,
        .hIconSm = loadIcon(instance, ICON_SMALL, GetDpiForSystem()).release(),
    };
    return RegisterClassExW(&windowClass) != 0;
}

Frm317::Frm317(HINSTANCE instance, bool endsProgram)
    : m_instance(instance)
    , m_endsProgram(endsProgram)
{
    // The fields take numbers only, which an input method has nothing to compose for (the Linux
    // fields refuse one too); and without one, Wine makes no IME window for the thread, which
    // saves about 10 ms of its start-up.
    ImmDisableIME(0);
    if (!registerClass(instance))
        return;
    const UINT systemDpi = GetDpiForSystem();
    RECT frame { 0, 0, MulDiv(layout::kClientWidth, static_cast<int>(systemDpi), 1440),
        MulDiv(layout::kClientHeight, static_cast<int>(systemDpi), 1440) };
    AdjustWindowRectExForDpi(&frame, kFrameStyle, FALSE, 0, systemDpi);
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
    SetFocus(control(layout::kFocusOrder.front()));
}

HWND Frm317::control(std::string_view name) const
{
    const auto it = m_controls.find(name);
    return it == m_controls.end() ? nullptr : it->second;
}

Field *Frm317::field(std::string_view name) const
{
    const auto it = m_fields.find(name);
    return it == m_fields.end() ? nullptr : it->second.get();
}

FlagLabel *Frm317::flag(std::string_view name) const
{
    const auto it = m_flags.find(name);
    return it == m_flags.end() ? nullptr : it->second.get();
}

int Frm317::run()
{
    const HWND window = m_hwnd;
    MSG message;
    for (;;) {
        // The rest of the setup waits until the queue is first empty, when the drawn window has
        // gone to the screen, or until the first input, which must meet the finished window.
        if (!m_setUp
            && (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) || isInput(message.message)))
            finishSetup();
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(message.wParam);
        if (got == -1)
            return 1;
        if (!IsWindow(window) || !IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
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
        return DefWindowProcW(hwnd, message, wParam, lParam);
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
        m_controls.clear();
        m_fieldByHwnd.clear();
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

int Frm317::scale(int twips) const
{
    return MulDiv(twips, static_cast<int>(m_dpi), layout::kTwipsPerInch);
}

BOOL Frm317::onCreate(HWND hwnd, LPCREATESTRUCT)
{
    m_dpi = GetDpiForWindow(hwnd);
    m_backBrush.reset(CreateSolidBrush(colour(layout::kBackColour)));
    m_buttonBrush.reset(CreateSolidBrush(colour(layout::kButtonColour)));
    loadDpiResources();
    buildControls();
    // The frame was made for the system's dpi; a window that opens on a screen of another one
    // takes that screen's.
    if (m_dpi != GetDpiForSystem())
        placeControls();
    bindGroups();
    return TRUE;
}

void Frm317::buildControls()
{
    // A new control goes beneath those made before it, and Tab walks that z-order: so the
    // focusable controls come first, in the focus order, and then the labels and pictures, which
    // thus lie beneath the fields (the "=" labels reach under them). Each is made at its place
    // with its font, as moving and reordering 77 controls afterwards costs start-up time.
    std::vector<std::size_t> order;
    for (std::string_view name : layout::kFocusOrder)
        order.push_back(static_cast<std::size_t>(layout::find(name) - layout::kControls.data()));
    for (std::size_t i = 0; i < layout::kControls.size(); ++i)
        if (std::find(order.begin(), order.end(), i) == order.end())
            order.push_back(i);
    for (const std::size_t i : order) {
        const layout::Control &control = layout::kControls[i];
        const auto [windowClass, style] = classAndStyle(control);
        const HWND hwnd = CreateWindowExW(isField(control.kind) ? WS_EX_CLIENTEDGE : 0, windowClass,
            wide(control.text).c_str(), style, scale(control.x), scale(control.y),
            scale(control.width), scale(control.height), m_hwnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstId + static_cast<int>(i))),
            m_instance, nullptr);
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(control)), FALSE);
        m_controls.emplace(control.name, hwnd);
        m_tableIndex.emplace(hwnd, i);
        if (isField(control.kind)) {
            SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0); // no length limit
            auto field = std::make_unique<Field>(hwnd);
            m_fieldByHwnd.emplace(hwnd, field.get());
            m_fields.emplace(control.name, std::move(field));
        } else if (control.kind == layout::Kind::FlagLabel) {
            m_flags.emplace(control.name, std::make_unique<FlagLabel>(hwnd));
        }
    }
    for (const layout::Control &control : layout::kControls)
        if (!control.accessibleName.empty())
            m_accessibleNames.emplace_back(
                this->control(control.name), wide(control.accessibleName));
}

void Frm317::finishSetup()
{
    // The keystroke filter, the tooltips and the accessible names need comctl32 and COM, whose
    // loading the first frame need not wait for: nobody types, points at a label or asks for a
    // name before the window is drawn, and run() does this before it hands on any input.
    if (m_setUp || !m_hwnd)
        return;
    m_setUp = true;
    if (!later::loadCommonControls())
        return;
    for (const auto &[name, field] : m_fields)
        field->attach();
    addTooltips();
    m_comInitialised = later::coInitialize();
    m_accessibleNamesTaken = setAccessibleNames(m_accessibleNames);
}

HFONT Frm317::fontOf(const layout::Control &control) const
{
    switch (control.font) {
    case layout::Font::Bold:
        return m_fonts.bold.get();
    case layout::Font::Formula:
        return m_fonts.formula.get();
    case layout::Font::Default:
        break;
    }
    return m_fonts.standard.get();
}

void Frm317::loadDpiResources()
{
    m_fonts.bold = boldFont(layout::kBoldPoints, m_dpi);
    m_fonts.formula = boldFont(layout::kFormulaPoints, m_dpi);
    m_fonts.standard = standardFont(m_dpi);
    const bool dense = m_dpi > USER_DEFAULT_SCREEN_DPI;
    for (const layout::Control &control : layout::kControls) {
        if (control.kind != layout::Kind::Picture)
            continue;
        const bool voltage = control.picture == layout::Picture::ConstantVoltage;
        m_pictures[voltage ? 0 : 1].reset(static_cast<HBITMAP>(
            LoadImageW(m_instance, MAKEINTRESOURCEW(pictureResource(control.picture, dense)),
                IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    }

    // The class's icons have the sizes of the system's density; at another one the window gets
    // its own, of the sizes of its density. A window that opens at the system's density thus
    // hands the window manager its icons once, not twice.
    if (m_dpi == GetDpiForSystem() && !m_bigIcon)
        return;
    Icon big = loadIcon(m_instance, ICON_BIG, m_dpi);
    Icon small = loadIcon(m_instance, ICON_SMALL, m_dpi);
    SendMessageW(m_hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    SendMessageW(m_hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    m_bigIcon = std::move(big);
    m_smallIcon = std::move(small);
}

void Frm317::placeControls()
{
    for (const layout::Control &control : layout::kControls) {
        const HWND hwnd = this->control(control.name);
        SetWindowPos(hwnd, nullptr, scale(control.x), scale(control.y), scale(control.width),
            scale(control.height), SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(control)), FALSE);
    }

    // The client area at the new density, inside the frame as it is drawn now.
    RECT window, client;
    GetWindowRect(m_hwnd, &window);
    GetClientRect(m_hwnd, &client);
    const int frameWidth = (window.right - window.left) - client.right;
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    SetWindowPos(m_hwnd, nullptr, 0, 0, scale(layout::kClientWidth) + frameWidth,
        scale(layout::kClientHeight) + frameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void Frm317::addTooltips()
{
    m_tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, m_hwnd, nullptr, m_instance, nullptr);
    m_tooltipTexts.reserve(layout::kControls.size());
    for (const layout::Control &control : layout::kControls) {
        if (control.tooltip.empty())
            continue;
        m_tooltipTexts.push_back(wide(control.tooltip));
        // The size of the first Unicode TOOLINFO: every version of the common controls takes it.
        TTTOOLINFOW tool {};
        tool.cbSize = TTTOOLINFOW_V1_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = m_hwnd;
        tool.uId = reinterpret_cast<UINT_PTR>(this->control(control.name));
        tool.lpszText = m_tooltipTexts.back().data();
        SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void Frm317::bindGroups()
{
    m_groups = std::make_unique<calc::Groups>(
        [this](std::string_view name) -> calc::TextField & { return *field(name); },
        [this](std::string_view name) -> calc::FlagLabel & { return *flag(name); });
}

void Frm317::onCommand(HWND, int, HWND control, UINT code)
{
    // IDOK and IDCANCEL (Enter and Escape) come without a control of ours and do nothing.
    if (code == EN_CHANGE) {
        const auto it = m_fieldByHwnd.find(control);
        if (it != m_fieldByHwnd.end())
            it->second->raiseChange();
    } else if (code == BN_CLICKED && control) {
        if (control == this->control("btC"))
            m_groups->voltage.btC_Click();
        else if (control == this->control("btCC"))
            m_groups->current.btCC_Click();
    }
}

HBRUSH Frm317::onCtlColorStatic(HWND, HDC dc, HWND control, int)
{
    if (m_fieldByHwnd.contains(control)) {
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
    RECT box = item->rcItem;
    if (item->CtlType == ODT_BUTTON) {
        // A flat panel of the button colour with the classic bevel: raised, sunken while pressed.
        const bool pressed = item->itemState & ODS_SELECTED;
        FillRect(item->hDC, &box, m_buttonBrush.get());
        DrawEdge(item->hDC, &box, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        const std::wstring caption = windowText(item->hwndItem);
        RECT text = box;
        if (pressed)
            OffsetRect(&text, 1, 1);
        const HGDIOBJ oldFont = SelectObject(item->hDC, m_fonts.bold.get());
        SetBkMode(item->hDC, TRANSPARENT);
        SetTextColor(item->hDC, RGB(0, 0, 0));
        DrawTextW(item->hDC, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(item->hDC, oldFont);
        if (item->itemState & ODS_FOCUS) {
            const int inset = MulDiv(3, static_cast<int>(m_dpi), USER_DEFAULT_SCREEN_DPI);
            InflateRect(&box, -inset, -inset);
            DrawFocusRect(item->hDC, &box);
        }
        return;
    }
    if (item->CtlType != ODT_STATIC)
        return;
    // A picture: at its natural size, or its 2x drawing brought to the box on screens between.
    const auto index = m_tableIndex.find(item->hwndItem);
    if (index == m_tableIndex.end())
        return;
    const bool voltage =
        layout::kControls[index->second].picture == layout::Picture::ConstantVoltage;
    const HBITMAP bitmap = m_pictures[voltage ? 0 : 1].get();
    BITMAP info {};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info))
        return;
    const HDC memory = CreateCompatibleDC(item->hDC);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (info.bmWidth == width && info.bmHeight == height) {
        BitBlt(item->hDC, box.left, box.top, width, height, memory, 0, 0, SRCCOPY);
    } else {
        SetStretchBltMode(item->hDC, HALFTONE);
        SetBrushOrgEx(item->hDC, 0, 0, nullptr);
        StretchBlt(item->hDC, box.left, box.top, width, height, memory, 0, 0, info.bmWidth,
            info.bmHeight, SRCCOPY);
    }
    SelectObject(memory, old);
    DeleteDC(memory);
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
    loadDpiResources();
    placeControls();
}

} // namespace win32
