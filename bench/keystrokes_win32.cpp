// Types through the real Win32 window and times each keystroke from the key's messages to the end
// of its repaint: the keystroke filter, the recalculation and the painting of what changed. The
// key arrives as the message loop would deliver it (WM_KEYDOWN, WM_CHAR, WM_KEYUP to the field).
// Prints median, 99th percentile and maximum per group and for the clear buttons, and how many
// controls and pixels each keystroke repainted. Run under Wine on an X display:
//
//   tools/testing/wine_run.sh build/wine-bench build/windows-release/bench/keystrokes.exe [count]

#include "bench/typing_scripts.h"
#include "frontends/win32/controls.h"
#include "frontends/win32/frm317.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

struct Stats
{
    std::vector<double> micros;
    std::vector<double> handling; // of micros: the key's messages with the recalculation
    std::vector<int> controls;
    std::vector<long long> pixels;
};

void print(const char *what, Stats &s)
{
    std::sort(s.micros.begin(), s.micros.end());
    std::sort(s.handling.begin(), s.handling.end());
    std::sort(s.controls.begin(), s.controls.end());
    std::sort(s.pixels.begin(), s.pixels.end());
    const auto at = [](const auto &v, double q) {
        return v[std::size_t(q * double(v.size() - 1))];
    };
    std::printf("| %-26s | %6zu | %8.1f | %8.1f | %8.1f | %8.1f | %4d | %4d | %7lld | %7lld |\n",
        what, s.micros.size(), at(s.micros, 0.5), at(s.micros, 0.99), s.micros.back(),
        at(s.handling, 0.5), at(s.controls, 0.5), s.controls.back(), at(s.pixels, 0.5),
        s.pixels.back());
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

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::max(100, std::atoi(argv[1])) : 10000;
    win32::Frm317 window(GetModuleHandleW(nullptr), false);
    window.show(SW_SHOWNORMAL);
    // The first frame belongs to the start, not to a keystroke.
    RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    handleInput(window.hwnd());
    window.finishSetup();

    const auto control = [&](std::string_view name) {
        return GetDlgItem(window.hwnd(), win32::controlId(name));
    };
    std::vector<HWND> controls;
    for (HWND child = GetWindow(window.hwnd(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    auto measure = [&](Stats &stats, auto &&action) {
        handleInput(window.hwnd());
        RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        LARGE_INTEGER start, handled, paintStart, end;
        QueryPerformanceCounter(&start);
        action();
        handleInput(window.hwnd());
        QueryPerformanceCounter(&handled);
        // Which controls wait for a repaint: counted outside the clock (each question goes to
        // Wine's server).
        int painted = 0;
        long long pixels = 0;
        for (HWND control : controls) {
            RECT dirty;
            if (GetUpdateRect(control, &dirty, FALSE)) {
                ++painted;
                pixels += (long long)(dirty.right - dirty.left) * (dirty.bottom - dirty.top);
            }
        }
        QueryPerformanceCounter(&paintStart);
        RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
        QueryPerformanceCounter(&end);
        const auto micros = [&](LARGE_INTEGER from, LARGE_INTEGER to) {
            return double(to.QuadPart - from.QuadPart) * 1e6 / double(frequency.QuadPart);
        };
        stats.micros.push_back(micros(start, handled) + micros(paintStart, end));
        stats.handling.push_back(micros(start, handled));
        stats.controls.push_back(painted);
        stats.pixels.push_back(pixels);
    };
    auto key = [&](const char *name, char16_t c) {
        const HWND field = control(name);
        const bool backspace = c == u'\b';
        const WPARAM virtualKey = backspace ? VK_BACK : VkKeyScanW(wchar_t(c)) & 0xff;
        const LPARAM scan = LPARAM(MapVirtualKeyW(UINT(virtualKey), MAPVK_VK_TO_VSC)) << 16;
        SendMessageW(field, WM_KEYDOWN, virtualKey, scan | 1);
        SendMessageW(field, WM_CHAR, WPARAM(c), scan | 1);
        SendMessageW(field, WM_KEYUP, virtualKey, scan | 1 | (LPARAM(3) << 30));
    };

    auto run = [&](const char *name, const auto &scripts) {
        Stats stats;
        while (int(stats.micros.size()) < count)
            for (std::size_t i = 0; i < scripts.size() && int(stats.micros.size()) < count; ++i) {
                SetFocus(control(scripts[i].field));
                SendMessageW(control(scripts[i].field), EM_SETSEL, 0x7fffffff, 0x7fffffff);
                for (const char16_t *k = scripts[i].keys; *k && int(stats.micros.size()) < count;
                     ++k)
                    measure(stats, [&] { key(scripts[i].field, *k); });
            }
        print(name, stats);
    };

    std::printf("| what | keystrokes | median us | p99 us | max us | of it handling, median us | "
                "controls painted (median) | (max) | pixels painted (median) | (max) "
                "|\n|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    run("constant voltage, typing", bench::kVoltageScripts);
    run("constant current, typing", bench::kCurrentScripts);
    for (const char *button : { "btC", "btCC" }) {
        Stats stats;
        const HWND b = control(button);
        for (int i = 0; i < count / 10; ++i) {
            const char *field = button[3] ? "txtR1C" : "txtR2";
            SetFocus(control(field));
            key(field, u'7'); // something to clear
            measure(stats, [&] { SendMessageW(b, BM_CLICK, 0, 0); });
        }
        print(button[3] ? "clear btCC" : "clear btC", stats);
    }
    return 0;
}
