// SPDX-License-Identifier: MIT
// The built program as a user starts it, under Wine: its window appears with its caption, its
// thread has no input method, and closing the window ends the program with exit code 0. A copy of
// the program file that finds none of its pictures cannot build its window: it says so in a message
// box and ends with exit code 1.

#include "frontends/win32/text.h"
#include "layout/layout.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// How long the program may take to show a window before the test gives up; nothing is timed.
constexpr DWORD kPatience = 30000;

std::wstring className(HWND hwnd)
{
    wchar_t name[64] {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// A program file started; it is ended when this goes.
class Launch
{
public:
    explicit Launch(const std::wstring &program)
    {
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + program + L"\"";
        if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                nullptr, nullptr, &startup, &m_process))
            m_process = {};
    }
    ~Launch()
    {
        if (!m_process.hProcess)
            return;
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process.hProcess, 99);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    Launch(const Launch &) = delete;
    Launch &operator=(const Launch &) = delete;

    [[nodiscard]] bool started() const { return m_process.hProcess != nullptr; }
    // The process's first thread, where its wWinMain runs.
    [[nodiscard]] DWORD thread() const { return m_process.dwThreadId; }

    // The first top-level window of that class of the process, once it exists; nullptr where
    // none comes within patience milliseconds or the process ends first.
    [[nodiscard]] HWND window(const std::wstring &windowClass, DWORD patience = kPatience) const
    {
        struct Search
        {
            DWORD process;
            const std::wstring &windowClass;
            HWND found = nullptr;
        } search { m_process.dwProcessId, windowClass };
        const ULONGLONG end = GetTickCount64() + patience;
        do {
            EnumWindows(
                [](HWND hwnd, LPARAM data) {
                    auto &search = *reinterpret_cast<Search *>(data);
                    DWORD process = 0;
                    GetWindowThreadProcessId(hwnd, &process);
                    if (process != search.process || className(hwnd) != search.windowClass)
                        return TRUE;
                    search.found = hwnd;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&search));
            if (!search.found && WaitForSingleObject(m_process.hProcess, 20) != WAIT_TIMEOUT)
                break;
        } while (!search.found && GetTickCount64() < end);
        return search.found;
    }

    // The exit code once the process has ended, or STILL_ACTIVE where it does not end.
    [[nodiscard]] DWORD exitCode() const
    {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(m_process.hProcess, kPatience) == WAIT_OBJECT_0)
            GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION m_process {};
};

// The class names of a thread's top-level windows.
std::vector<std::wstring> windowClasses(DWORD thread)
{
    std::vector<std::wstring> classes;
    EnumThreadWindows(
        thread,
        [](HWND hwnd, LPARAM data) {
            reinterpret_cast<std::vector<std::wstring> *>(data)->push_back(className(hwnd));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&classes));
    return classes;
}

// The texts of a dialog's static controls, in their order.
std::vector<std::wstring> staticTexts(HWND dialog)
{
    std::vector<std::wstring> texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (className(child) == L"Static" && GetWindowTextLengthW(child) > 0)
            texts.push_back(win32::windowText(child));
    return texts;
}

// Whether the window is shown within the patience: a message box exists before its dialog
// procedure has given it its texts, and is shown after.
bool shownSoon(HWND hwnd)
{
    const ULONGLONG end = GetTickCount64() + kPatience;
    while (!IsWindowVisible(hwnd) && GetTickCount64() < end)
        Sleep(10);
    return IsWindowVisible(hwnd) != FALSE;
}

// The program file as the build made it, as Windows names it (a Unix path names it on Wine's Z:
// drive, which is the current one).
std::wstring program() { return win32::wide(std::string_view(PROGRAM)); }

TEST(Start, theWindowAppearsAndClosingItEndsTheProgram)
{
    const Launch launch(program());
    ASSERT_TRUE(launch.started());
    const HWND window = launch.window(L"regler317.frm317");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(win32::windowText(window), win32::wide(layout::kCaption));
    // Its thread takes no input method (the fields take numbers only), so Wine makes no IME
    // window for it.
    const std::vector<std::wstring> classes = windowClasses(launch.thread());
    EXPECT_EQ(std::count(classes.begin(), classes.end(), L"regler317.frm317"), 1);
    EXPECT_EQ(std::count(classes.begin(), classes.end(), L"IME"), 0);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(launch.exitCode(), 0u);
}

// Copies a program file with the type of its picture resources changed to another, so that the
// copy finds none of its pictures. The types are the resource directory's first level, sorted by
// number: RT_RCDATA (10) becomes RT_MESSAGETABLE (11), which the file has none of, and the order
// holds.
bool copyWithoutPictures(const std::wstring &from, const std::wstring &to)
{
    std::ifstream in(std::filesystem::path(from), std::ios::binary);
    std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    const auto read = [&bytes](std::size_t offset, auto &value) {
        if (offset + sizeof value > bytes.size())
            return false;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return true;
    };
    IMAGE_DOS_HEADER dos {};
    IMAGE_NT_HEADERS64 nt {};
    if (!read(0, dos) || !read(std::size_t(dos.e_lfanew), nt))
        return false;
    const DWORD resources =
        nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE].VirtualAddress;
    const std::size_t sectionTable = std::size_t(dos.e_lfanew)
        + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) + nt.FileHeader.SizeOfOptionalHeader;
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER section {};
        if (!read(sectionTable + i * sizeof section, section))
            return false;
        if (resources < section.VirtualAddress
            || resources >= section.VirtualAddress + section.SizeOfRawData)
            continue;
        const std::size_t root = resources - section.VirtualAddress + section.PointerToRawData;
        IMAGE_RESOURCE_DIRECTORY directory {};
        if (!read(root, directory))
            return false;
        for (int j = 0; j < directory.NumberOfNamedEntries + directory.NumberOfIdEntries; ++j) {
            const std::size_t at =
                root + sizeof directory + j * sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY);
            IMAGE_RESOURCE_DIRECTORY_ENTRY entry {};
            if (!read(at, entry))
                return false;
            if (entry.Name != reinterpret_cast<ULONG_PTR>(RT_RCDATA))
                continue;
            entry.Name = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(RT_MESSAGETABLE));
            std::memcpy(bytes.data() + at, &entry, sizeof entry);
            std::ofstream out(std::filesystem::path(to), std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return bool(out.flush());
        }
    }
    return false;
}

TEST(Start, withoutItsPicturesTheProgramSaysSoAndEnds)
{
    const std::wstring copy = L"regler317_without_pictures.exe";
    ASSERT_TRUE(copyWithoutPictures(program(), copy));

    const Launch launch(copy);
    ASSERT_TRUE(launch.started());
    const HWND message = launch.window(L"#32770");
    ASSERT_NE(message, nullptr) << "no message box";
    ASSERT_TRUE(shownSoon(message));
    EXPECT_EQ(win32::windowText(message), L"regler317");
    EXPECT_EQ(staticTexts(message),
        std::vector<std::wstring> { L"Das Fenster konnte nicht erstellt werden." });
    EXPECT_EQ(launch.window(L"regler317.frm317", 0), nullptr);
    PostMessageW(message, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(launch.exitCode(), 1u);
    DeleteFileW(copy.c_str());
}

} // namespace
