// SPDX-License-Identifier: MIT
#pragma once

// The program's one window: both calculator groups on native controls built from the layout
// table (controls.h), each reached by its control id.

#include "frontends/win32/fields.h"
#include "frontends/win32/fonts.h"
#include "frontends/win32/gdi.h"
#include "frontends/win32/pictures.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace calc {
struct Groups;
} // namespace calc

namespace win32 {

// The window class's name.
inline constexpr wchar_t kWindowClass[] = L"regler317.frm317";

class Frm317
{
public:
    // Builds the window, hidden; hwnd() is nullptr where it cannot be built. Closing the window
    // ends the message loop when endsProgram is set (the program); tests make windows without it.
    explicit Frm317(HINSTANCE instance, bool endsProgram = true);
    ~Frm317();
    Frm317(const Frm317 &) = delete;
    Frm317 &operator=(const Frm317 &) = delete;

    // Shows the window at the system's default place with the focus in the first field.
    void show(int showCommand);
    // The keystroke filter, the tooltips and the accessible names, which the first frame does
    // without: run() makes them once the window is drawn; a loop of one's own calls this itself
    // (and shows no tooltips: run() relays the pointer's messages to them). False where the
    // filter or the tooltips cannot be made (the accessible names are a service the system may
    // lack).
    bool finishSetup();

    [[nodiscard]] HWND hwnd() const { return m_hwnd; }
    // The adapter of the table's field or flag of that name, which the calculators are bound to;
    // nullptr for any other name.
    [[nodiscard]] Field *field(std::string_view name) const;
    [[nodiscard]] FlagLabel *flagLabel(std::string_view name) const;

    // Runs the message loop until WM_QUIT and returns its exit code; dialog keys (Tab, Shift+Tab)
    // go through IsDialogMessageW, and the mouse messages of the controls with a tooltip go to the
    // tooltips first. Nothing where the rest of the setup fails: the window is then destroyed.
    [[nodiscard]] std::optional<int> run();

private:
    // A control of the table as made: its window and, for a field or a flag, its adapter.
    struct Child
    {
        HWND hwnd = nullptr;
        std::unique_ptr<Field> field;
        std::unique_ptr<FlagLabel> flag;
    };

    static bool registerClass(HINSTANCE instance);
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL onCreate(HWND hwnd, LPCREATESTRUCT create);
    void onCommand(HWND hwnd, int id, HWND control, UINT code);
    HBRUSH onCtlColorStatic(HWND hwnd, HDC dc, HWND control, int type);
    BOOL onEraseBkgnd(HWND hwnd, HDC dc);
    void onDrawItem(HWND hwnd, const DRAWITEMSTRUCT *item);
    void onSize(HWND hwnd, UINT state, int width, int height);
    void onDestroy(HWND hwnd);
    void onDpiChanged(UINT dpi, const RECT &suggested);

    // Each control of the table; false where one cannot be made.
    bool buildControls();
    void bindGroups();
    // Fonts, pictures and icons for the window's dpi; false (and the old ones kept) where one of
    // them cannot be made.
    bool loadDpiResources();
    // Every control's place and font at the window's dpi, and the client area's size to match.
    void placeControls();
    // The control of that id, or nullptr where it is none of the table's.
    [[nodiscard]] const Child *child(int id) const;
    // Hands the tooltips a pointer's move or button of a control that has a tooltip, as a
    // subclass of each such control would (TTF_SUBCLASS): the loop does it instead, so that the
    // controls' other messages pass no subclass.
    void relayToTooltips(const MSG &message) const;

    HINSTANCE m_instance;
    bool m_endsProgram;
    HWND m_hwnd = nullptr;
    HWND m_tooltip = nullptr;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    bool m_setUp = false; // finishSetup() has run
    bool m_comInitialised = false;

    std::vector<Child> m_children; // by table index: control id - kFirstControlId
    std::vector<std::wstring> m_tooltipTexts;
    std::unique_ptr<calc::Groups> m_groups;

    Fonts m_fonts;
    Pictures m_pictures;
    Brush m_backBrush;
    Brush m_buttonBrush;
    Icon m_bigIcon, m_smallIcon;
};

} // namespace win32
