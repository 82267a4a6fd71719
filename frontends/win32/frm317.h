#pragma once

// The program's one window: both calculator groups on native controls built from the layout
// table. Each control's object is reached by the table's name.

#include "frontends/win32/fields.h"
#include "frontends/win32/gdi.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace layout {
struct Control;
} // namespace layout

namespace calc {
struct Groups;
} // namespace calc

namespace win32 {

// The window class's name.
inline constexpr wchar_t kWindowClass[] = L"regler317.frm317";

class Frm317
{
public:
    // Closing the window ends the message loop when endsProgram is set (the program); tests make
    // windows without it.
    explicit Frm317(HINSTANCE instance, bool endsProgram = true);
    ~Frm317();
    Frm317(const Frm317 &) = delete;
    Frm317 &operator=(const Frm317 &) = delete;

    // Shows the window at the system's default place with the focus in the first field.
    void show(int showCommand);
    // The keystroke filter, the tooltips and the accessible names, which the first frame does
    // without: run() makes them once the window is drawn; a loop of one's own calls this itself.
    void finishSetup();

    [[nodiscard]] HWND hwnd() const { return m_hwnd; }
    // The control of that name in the layout table, or nullptr.
    [[nodiscard]] HWND control(std::string_view name) const;
    [[nodiscard]] Field *field(std::string_view name) const;
    [[nodiscard]] FlagLabel *flag(std::string_view name) const;
    [[nodiscard]] UINT dpi() const { return m_dpi; }
    // The tooltip control that shows the table's tooltips.
    [[nodiscard]] HWND tooltip() const { return m_tooltip; }
    // The accessible names handed to the accessibility service, and how many it took.
    [[nodiscard]] const std::vector<std::pair<HWND, std::wstring>> &accessibleNames() const
    {
        return m_accessibleNames;
    }
    [[nodiscard]] int accessibleNamesTaken() const { return m_accessibleNamesTaken; }

    // Runs the message loop until WM_QUIT; dialog keys (Tab, Shift+Tab) through IsDialogMessageW.
    int run();

private:
    struct Fonts
    {
        Font bold, formula, standard;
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

    void buildControls();
    void bindGroups();
    void addTooltips();
    // Fonts, pictures and icons for the window's dpi.
    void loadDpiResources();
    // Every control's place and font at the window's dpi, and the client area's size to match.
    void placeControls();
    [[nodiscard]] HFONT fontOf(const layout::Control &control) const;
    [[nodiscard]] int scale(int twips) const;

    HINSTANCE m_instance;
    bool m_endsProgram;
    HWND m_hwnd = nullptr;
    HWND m_tooltip = nullptr;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    bool m_setUp = false; // finishSetup() has run
    bool m_comInitialised = false;
    std::vector<std::pair<HWND, std::wstring>> m_accessibleNames;
    int m_accessibleNamesTaken = 0;

    std::map<std::string_view, HWND> m_controls;
    std::map<HWND, std::size_t> m_tableIndex; // control -> its entry in layout::kControls
    std::map<std::string_view, std::unique_ptr<Field>> m_fields;
    std::map<std::string_view, std::unique_ptr<FlagLabel>> m_flags;
    std::map<HWND, Field *> m_fieldByHwnd;
    std::vector<std::wstring> m_tooltipTexts;
    std::unique_ptr<calc::Groups> m_groups;

    Fonts m_fonts;
    Brush m_backBrush;
    Brush m_buttonBrush;
    std::array<Bitmap, 2> m_pictures; // constant voltage, constant current
    Icon m_bigIcon, m_smallIcon;
};

} // namespace win32
