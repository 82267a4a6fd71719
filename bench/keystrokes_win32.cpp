// SPDX-License-Identifier: MIT
// Types through the real Win32 window and times each keystroke from the key's messages to the end
// of its repaint: the keystroke filter, the recalculation and the painting of what changed. The
// key arrives as the message loop would deliver it (WM_KEYDOWN, WM_CHAR, WM_KEYUP to the focused
// field). The same keystrokes go into a floor in the same run, in alternating rounds
// (bench/rounds.h), and the table gives both sides' median and 99th percentile, the ratio of the
// medians and the spread of the rounds' ratios, and how many controls and pixels each keystroke
// repainted.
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

#include "bench/recorder.h"
#include "bench/rounds.h"
#include "bench/typing_scripts.h"
#include "frontends/win32/controls.h"
#include "frontends/win32/frm317.h"
#include "frontends/win32/text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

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

void replay(const std::vector<Write> &writes)
{
    for (const Write &write : writes)
        SetWindowTextW(write.field, write.text.c_str());
}

// The floor: the program window's fields and clear buttons, bare, in a window of its size beside
// it. A click on a button makes the writes that were put in pending.
class Floor
{
public:
    std::vector<Write> pending;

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

        std::vector<std::string_view> names = bench::Recorder::fieldNames();
        names.insert(names.end(), { "btC", "btCC" });
        for (std::string_view name : names) {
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

    // The step's writes on the floor's fields, made before the clock starts.
    [[nodiscard]] std::vector<Write> writes(const bench::Step &step) const
    {
        std::vector<Write> all;
        for (const bench::FieldWrite &write : step.writes)
            all.push_back({ control(write.field), win32::wide(write.text) });
        return all;
    }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                reinterpret_cast<LONG_PTR>(
                    reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams));
        const auto *self = reinterpret_cast<Floor *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && lParam) {
            replay(self->pending);
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    HWND m_hwnd = nullptr;
    std::map<std::string_view, HWND> m_controls;
};

// One window under test, with its controls.
struct Subject
{
    HWND window;
    std::vector<HWND> controls;
    int activationsLost = 0; // blocks after which the window was no longer active

    explicit Subject(HWND top)
        : window(top)
    {
        for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            controls.push_back(child);
    }

    // Shows the window and paints its first frame, which belongs to the start.
    void showAndPaint() const
    {
        ShowWindow(window, SW_SHOWNORMAL);
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        settle();
    }
    // The field gets the focus in the active window, where the user's typing would find it, with
    // the caret at the end of its text.
    void focus(HWND field) const
    {
        const bool activating = GetActiveWindow() != window;
        SetFocus(field);
        SendMessageW(field, EM_SETSEL, 0x7fffffff, 0x7fffffff);
        if (activating)
            settle();
    }
    void endBlock()
    {
        if (GetActiveWindow() != window)
            ++activationsLost;
    }
};

void keyMessages(
    HWND field, char16_t c, bool dropped = false, const std::vector<Write> &between = {})
{
    const bool backspace = c == u'\b';
    const WPARAM virtualKey = backspace ? VK_BACK : VkKeyScanW(wchar_t(c)) & 0xff;
    const LPARAM scan = LPARAM(MapVirtualKeyW(UINT(virtualKey), MAPVK_VK_TO_VSC)) << 16;
    SendMessageW(field, WM_KEYDOWN, virtualKey, scan | 1);
    if (!dropped)
        SendMessageW(field, WM_CHAR, WPARAM(c), scan | 1);
    replay(between);
    SendMessageW(field, WM_KEYUP, virtualKey, scan | 1 | (LPARAM(3) << 30));
}

// Whether the window's, the floor's and the recorder's fields hold the same texts.
bool sameTexts(const win32::Frm317 &program, const Floor &floor, const bench::Recorder &recorder)
{
    for (std::string_view name : bench::Recorder::fieldNames()) {
        const std::wstring expected = win32::wide(recorder.text(name));
        const std::wstring inProgram = win32::windowText(controlOf(program, name));
        const std::wstring inFloor = win32::windowText(floor.control(name));
        if (inProgram != expected || inFloor != expected) {
            std::fprintf(stderr,
                "%.*s: the window has \"%ls\", the floor \"%ls\", the recorder \"%ls\"\n",
                int(name.size()), name.data(), inProgram.c_str(), inFloor.c_str(),
                expected.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    win32::Frm317 window(instance, false);
    window.show(SW_SHOWNORMAL);
    RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    handleInput(window.hwnd());
    window.finishSetup();
    const auto control = [&](std::string_view name) { return controlOf(window, name); };
    Floor floorWindow(window, instance);
    Subject program(window.hwnd());
    Subject floor(floorWindow.hwnd());
    floor.showAndPaint();
    program.showAndPaint();
    bench::Recorder recorder;

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    auto measure = [&](const Subject &side, bench::Side &figures, auto &&action) {
        handleInput(side.window);
        RedrawWindow(side.window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        LARGE_INTEGER start, handled, paintStart, end;
        QueryPerformanceCounter(&start);
        action();
        handleInput(side.window);
        QueryPerformanceCounter(&handled);
        // Which controls wait for a repaint: counted outside the clock (each question goes to
        // Wine's server).
        int painted = 0;
        long long pixels = 0;
        for (HWND control : side.controls) {
            RECT dirty;
            if (GetUpdateRect(control, &dirty, FALSE)) {
                ++painted;
                pixels += (long long)(dirty.right - dirty.left) * (dirty.bottom - dirty.top);
            }
        }
        QueryPerformanceCounter(&paintStart);
        RedrawWindow(side.window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
        QueryPerformanceCounter(&end);
        const auto micros = [&](LARGE_INTEGER from, LARGE_INTEGER to) {
            return double(to.QuadPart - from.QuadPart) * 1e6 / double(frequency.QuadPart);
        };
        figures.add(micros(start, handled) + micros(paintStart, end), painted, pixels);
    };

    struct Key
    {
        std::string_view field;
        char16_t key;
        bool dropped;
        std::vector<Write> writes;
    };
    auto key = [&](std::string_view field, char16_t c) {
        bench::Step step = recorder.type(field, c);
        return Key { field, c, step.dropped, floorWindow.writes(step) };
    };
    auto typeProgram = [&](bench::Side &figures, const std::vector<Key> &keys) {
        std::string_view focused;
        for (const Key &k : keys) {
            const HWND field = control(k.field);
            if (k.field != focused)
                program.focus(field);
            focused = k.field;
            measure(program, figures, [&] { keyMessages(field, k.key); });
        }
        program.endBlock();
    };
    auto typeFloor = [&](bench::Side &figures, const std::vector<Key> &keys) {
        std::string_view focused;
        for (const Key &k : keys) {
            const HWND field = floorWindow.control(k.field);
            if (k.field != focused)
                floor.focus(field);
            focused = k.field;
            measure(floor, figures, [&] { keyMessages(field, k.key, k.dropped, k.writes); });
        }
        floor.endBlock();
    };

    // A round types each script once.
    auto typing = [&](const char *name, const auto &scripts) {
        bench::Case figures(name);
        return figures.run(
            count, [&] { return bench::scriptKeys(scripts, key); },
            [&](const std::vector<Key> &keys) { typeProgram(figures.program, keys); },
            [&](const std::vector<Key> &keys) { typeFloor(figures.floor, keys); },
            [&] { return sameTexts(window, floorWindow, recorder); });
    };

    // A round clicks the button after a key into the field, bench::kClicksPerRound times.
    auto clearing = [&](const char *name, const char *button, const char *field) {
        bench::Case figures(name);
        using Steps = std::vector<std::pair<Key, std::vector<Write>>>;
        return figures.run(
            std::max(1, count / 10),
            [&] {
                return bench::clearingSteps(field, button, key,
                    [&](std::string_view b) { return floorWindow.writes(recorder.click(b)); });
            },
            [&](const Steps &steps) {
                const HWND b = control(button);
                for (const auto &[typed, writes] : steps) {
                    program.focus(control(field));
                    keyMessages(control(field), typed.key);
                    measure(program, figures.program, [&] { SendMessageW(b, BM_CLICK, 0, 0); });
                }
                program.endBlock();
            },
            [&](const Steps &steps) {
                const HWND b = floorWindow.control(button);
                for (const auto &[typed, writes] : steps) {
                    floor.focus(floorWindow.control(field));
                    keyMessages(floorWindow.control(field), typed.key, typed.dropped, typed.writes);
                    floorWindow.pending = writes;
                    measure(floor, figures.floor, [&] { SendMessageW(b, BM_CLICK, 0, 0); });
                }
                floor.endBlock();
            },
            [&] { return sameTexts(window, floorWindow, recorder); });
    };

    if (!bench::runCases(typing, clearing))
        return 1;
    std::printf("\nblocks after which the window was no longer the active one: %d; floor: %d\n",
        program.activationsLost, floor.activationsLost);
    return 0;
}
