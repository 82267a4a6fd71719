// SPDX-License-Identifier: MIT
// Types through the real Win32 window and times each keystroke from the key's messages to the end
// of its repaint: the keystroke filter, the recalculation and the painting of what changed. The
// key arrives as the message loop would deliver it (WM_KEYDOWN, WM_CHAR, WM_KEYUP to the focused
// field). The same keystrokes go into a floor in the same run, in alternating rounds
// (bench/keystroke_flow.h, bench/rounds.h), and the tables give both sides' median and 99th
// percentile, the ratio of the medians and the spread of the rounds' ratios, and how many
// controls of each kind and how many pixels each keystroke repainted.
//
// The floor is a second top-level window, with the program window's frame styles and client size,
// holding plain EDIT controls and push buttons made with the same styles (the buttons drawn by
// the system, not by their owner), at the same places, with the same fonts, texts and length
// limits as the window's fields and clear buttons. A keystroke gets the same messages in the
// same field, focused in the active window as in the program, and between WM_CHAR and WM_KEYUP
// makes the same writes into the same fields with the same texts as the program made for it
// (bench/recorder.h found them beforehand). It has no keystroke filter, no subclass, no
// calculation and no flags: for a key that the program's filter dropped it gets no WM_CHAR. It
// has no labels, pictures, tooltips, colours or owner drawing; what the program's window repaints
// of those counts as the program's. Run under Wine on an X display:
//
//   tools/testing/wine_run.sh build/wine-bench build/windows-release/bench/keystrokes.exe [count]

#include "bench/keystroke_flow.h"
#include "frontends/win32/controls.h"
#include "frontends/win32/frm317.h"
#include "frontends/win32/text.h"

#include <cstdio>
#include <imm.h>
#include <map>
#include <vector>

namespace {

using bench::Window;

// The program window's control of the table's name.
HWND controlOf(const win32::Frm317 &window, std::string_view name)
{
    return GetDlgItem(window.hwnd(), win32::controlId(name));
}

// Handles every waiting message but the paints, as the loop does before it repaints.
void handleInput(HWND window)
{
    MSG message;
    while (PeekMessageW(
        &message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE)) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// Handles every message, paints too, until none has come for 20 ms, or for a second at most:
// when the active window changes, the window manager's answer comes from the X server later.
void settle()
{
    const ULONGLONG start = GetTickCount64();
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    } while (MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE)
            != WAIT_TIMEOUT
        && GetTickCount64() - start < 1000);
}

// A program write, on the floor's field.
struct Write
{
    HWND field;
    std::wstring text;
};
using Writes = std::vector<Write>;

void replay(const Writes &writes)
{
    for (const Write &write : writes)
        SetWindowTextW(write.field, write.text.c_str());
}

// The names of the fields and of the clear buttons.
std::vector<std::string_view> controlNames()
{
    std::vector<std::string_view> names = bench::Recorder::fieldNames();
    names.insert(names.end(), { "btC", "btCC" });
    return names;
}

// The floor: the program window's fields and clear buttons, bare, in a window of its size beside
// it. A click on a button makes the writes that pending points to.
class Floor
{
public:
    const Writes *pending = nullptr;

    Floor(const win32::Frm317 &program, HINSTANCE instance)
    {
        WNDCLASSW windowClass {};
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = L"regler317.floor";
        RegisterClassW(&windowClass);

        const HWND source = program.hwnd();
        const auto style = static_cast<DWORD>(GetWindowLongW(source, GWL_STYLE)) & ~WS_VISIBLE;
        const auto exStyle = static_cast<DWORD>(GetWindowLongW(source, GWL_EXSTYLE));
        RECT place, frame;
        GetWindowRect(source, &place);
        GetClientRect(source, &frame);
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
        m_hwnd = CreateWindowExW(exStyle, windowClass.lpszClassName, L"floor", style,
            place.right + 8, place.top, frame.right - frame.left, frame.bottom - frame.top, nullptr,
            nullptr, instance, this);

        for (std::string_view name : controlNames()) {
            const HWND from = controlOf(program, name);
            RECT box;
            GetWindowRect(from, &box);
            MapWindowPoints(HWND_DESKTOP, source, reinterpret_cast<POINT *>(&box), 2);
            wchar_t className[32] = {};
            GetClassNameW(from, className, 32);
            const bool button = program.field(name) == nullptr;
            auto controlStyle = static_cast<DWORD>(GetWindowLongW(from, GWL_STYLE));
            if (button)
                controlStyle = (controlStyle & ~DWORD(BS_TYPEMASK)) | BS_PUSHBUTTON;
            const HWND to = CreateWindowExW(static_cast<DWORD>(GetWindowLongW(from, GWL_EXSTYLE)),
                className, win32::windowText(from).c_str(), controlStyle, box.left, box.top,
                box.right - box.left, box.bottom - box.top, m_hwnd, nullptr, instance, nullptr);
            SendMessageW(to, WM_SETFONT, SendMessageW(from, WM_GETFONT, 0, 0), FALSE);
            if (!button)
                SendMessageW(to, EM_SETLIMITTEXT, SendMessageW(from, EM_GETLIMITTEXT, 0, 0), 0);
            m_controls.emplace(name, to);
        }
    }
    ~Floor() { DestroyWindow(m_hwnd); }
    Floor(const Floor &) = delete;
    Floor &operator=(const Floor &) = delete;

    [[nodiscard]] HWND hwnd() const { return m_hwnd; }
    [[nodiscard]] HWND control(std::string_view name) const { return m_controls.at(name); }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                reinterpret_cast<LONG_PTR>(
                    reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams));
        const auto *self = reinterpret_cast<Floor *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && lParam) {
            if (self->pending)
                replay(*self->pending);
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    HWND m_hwnd = nullptr;
    std::map<std::string_view, HWND> m_controls;
};

// One window under test: its fields and clear buttons by their names, and every control with
// what it counts as when it is repainted.
struct Subject
{
    HWND window;
    std::map<std::string_view, HWND> controls;
    std::vector<std::pair<HWND, int bench::Painted::*>> kinds;
    int activationsLost = 0; // blocks after which the window was no longer active

    template <typename ControlOf>
    Subject(HWND top, ControlOf controlOf)
        : window(top)
    {
        for (std::string_view name : controlNames())
            controls.emplace(name, controlOf(name));
        for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t className[32] = {};
            GetClassNameW(child, className, 32);
            const std::wstring_view kind = className;
            int bench::Painted::*counted = &bench::Painted::others;
            if (kind == L"Edit")
                counted = &bench::Painted::fields;
            else if (kind == L"Button")
                counted = &bench::Painted::buttons;
            kinds.emplace_back(child, counted);
        }
    }

    // Shows the window and paints its first frame, which belongs to the start.
    void showAndPaint() const
    {
        ShowWindow(window, SW_SHOWNORMAL);
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        settle();
    }

    // What waits for a repaint, the window's own client area among it.
    [[nodiscard]] bench::Painted waiting() const
    {
        bench::Painted painted;
        const auto count = [&](HWND hwnd, int bench::Painted::*counted) {
            RECT dirty;
            if (GetUpdateRect(hwnd, &dirty, FALSE)) {
                ++(painted.*counted);
                painted.pixels +=
                    static_cast<long long>(dirty.right - dirty.left) * (dirty.bottom - dirty.top);
            }
        };
        count(window, &bench::Painted::window);
        for (const auto &[hwnd, counted] : kinds)
            count(hwnd, counted);
        return painted;
    }
};

void keyMessages(HWND field, char16_t c, bool dropped = false, const Writes *between = nullptr)
{
    const bool backspace = c == u'\b';
    const WPARAM virtualKey = backspace ? VK_BACK : VkKeyScanW(wchar_t(c)) & 0xff;
    const LPARAM scan = LPARAM(MapVirtualKeyW(UINT(virtualKey), MAPVK_VK_TO_VSC)) << 16;
    SendMessageW(field, WM_KEYDOWN, virtualKey, scan | 1);
    if (!dropped)
        SendMessageW(field, WM_CHAR, WPARAM(c), scan | 1);
    if (between)
        replay(*between);
    SendMessageW(field, WM_KEYUP, virtualKey, scan | 1 | (LPARAM(3) << 30));
}

// Win32's part of the benchmark's flow (bench/keystroke_flow.h).
class Toolkit
{
public:
    using Writes = ::Writes;

    Toolkit(const win32::Frm317 &program, Floor &floor)
        : m_floorWindow(floor)
        , m_program(program.hwnd(), [&](std::string_view name) { return controlOf(program, name); })
        , m_floor(floor.hwnd(), [&](std::string_view name) { return floor.control(name); })
    {
        QueryPerformanceFrequency(&m_frequency);
        m_floor.showAndPaint();
        m_program.showAndPaint();
    }

    [[nodiscard]] Writes writes(const bench::Step &step) const
    {
        Writes all;
        for (const bench::FieldWrite &write : step.writes)
            all.push_back({ m_floorWindow.control(write.field), win32::wide(write.text) });
        return all;
    }

    // The caret goes to the end of the text, where the recorder types.
    void focus(Window which, std::string_view name)
    {
        Subject &side = subject(which);
        const HWND field = side.controls.at(name);
        const bool activating = GetActiveWindow() != side.window;
        if (activating || GetFocus() != field) {
            SetFocus(field);
            SendMessageW(field, EM_SETSEL, 0x7fffffff, 0x7fffffff);
            if (activating)
                settle();
        }
        m_focused = field;
    }

    void type(Window which, const bench::Key<Writes> &key) const
    {
        if (which == Window::Program)
            keyMessages(m_focused, key.key);
        else
            keyMessages(m_focused, key.key, key.dropped, &key.writes);
    }

    void click(Window which, std::string_view button, const Writes &writes)
    {
        if (which == Window::Floor)
            m_floorWindow.pending = &writes;
        SendMessageW(subject(which).controls.at(button), BM_CLICK, 0, 0);
        m_floorWindow.pending = nullptr;
    }

    template <typename Action> void measure(Window which, bench::Side &figures, Action action)
    {
        const Subject &side = subject(which);
        handleInput(side.window);
        RedrawWindow(side.window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        LARGE_INTEGER start, handled, paintStart, end;
        QueryPerformanceCounter(&start);
        action();
        handleInput(side.window);
        QueryPerformanceCounter(&handled);
        // What waits for a repaint is counted outside the clock: each question goes to Wine's
        // server.
        const bench::Painted painted = side.waiting();
        QueryPerformanceCounter(&paintStart);
        RedrawWindow(side.window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
        QueryPerformanceCounter(&end);
        const auto micros = [&](LARGE_INTEGER from, LARGE_INTEGER to) {
            return double(to.QuadPart - from.QuadPart) * 1e6 / double(m_frequency.QuadPart);
        };
        figures.add(micros(start, handled) + micros(paintStart, end), painted);
    }

    void endBlock(Window which)
    {
        Subject &side = subject(which);
        if (GetActiveWindow() != side.window)
            ++side.activationsLost;
    }

    [[nodiscard]] std::u16string text(Window which, std::string_view name) const
    {
        const std::wstring text = win32::windowText(subject(which).controls.at(name));
        return { text.begin(), text.end() };
    }

    [[nodiscard]] int activationsLost(Window which) const { return subject(which).activationsLost; }

private:
    [[nodiscard]] Subject &subject(Window which)
    {
        return which == Window::Program ? m_program : m_floor;
    }
    [[nodiscard]] const Subject &subject(Window which) const
    {
        return which == Window::Program ? m_program : m_floor;
    }

    Floor &m_floorWindow;
    Subject m_program;
    Subject m_floor;
    HWND m_focused = nullptr;
    LARGE_INTEGER m_frequency {};
};

} // namespace

int main(int argc, char **argv)
{
    const int count = bench::keystrokeCount(argc, argv);
    // Without an input method, as the program's thread runs (frontends/win32/main.cpp): switched
    // off before any window is made, for both windows alike.
    ImmDisableIME(0);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    win32::Frm317 window(instance, false);
    window.show(SW_SHOWNORMAL);
    RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    handleInput(window.hwnd());
    window.finishSetup();
    Floor floorWindow(window, instance);
    Toolkit toolkit(window, floorWindow);
    if (!bench::runKeystrokes(toolkit, count))
        return 1;
    std::printf("\nblocks after which the window was no longer the active one: %d; floor: %d\n",
        toolkit.activationsLost(Window::Program), toolkit.activationsLost(Window::Floor));
    return 0;
}
