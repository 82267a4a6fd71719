// SPDX-License-Identifier: MIT
#include "frontends/win32/later_dlls.h"

#include <objbase.h>

namespace win32::later {

namespace {

// A function of a system DLL, loaded on first use; nullptr where it is missing.
template <typename Function> Function load(const wchar_t *dll, const char *name)
{
    // A module already in the process is used as it is. One loaded here is never freed, so the
    // pointers taken from it stay valid.
    HMODULE module = GetModuleHandleW(dll);
    if (!module)
        module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module)
        return nullptr;
    // Through a function type without parameters, as GetProcAddress's result is one.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Each pointer is looked up on its own, so a missing function leaves just that one null;
// loadCommonControls() accepts nothing less than all four.
struct CommonControls
{
    using Init = BOOL(WINAPI *)(const INITCOMMONCONTROLSEX *);
    using SetSubclass = BOOL(WINAPI *)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR);
    using RemoveSubclass = BOOL(WINAPI *)(HWND, SUBCLASSPROC, UINT_PTR);
    using DefSubclass = LRESULT(WINAPI *)(HWND, UINT, WPARAM, LPARAM);

    Init init = load<Init>(L"comctl32.dll", "InitCommonControlsEx");
    SetSubclass setSubclass = load<SetSubclass>(L"comctl32.dll", "SetWindowSubclass");
    RemoveSubclass removeSubclass = load<RemoveSubclass>(L"comctl32.dll", "RemoveWindowSubclass");
    DefSubclass defSubclass = load<DefSubclass>(L"comctl32.dll", "DefSubclassProc");
};

const CommonControls &commonControls()
{
    // Filled once, on the first call, which is when comctl32 gets loaded. Nulls are kept too: a
    // failed lookup is not tried again.
    static const CommonControls functions;
    return functions;
}

struct Com
{
    using Initialize = HRESULT(WINAPI *)(LPVOID, DWORD);
    using Uninitialize = void(WINAPI *)();
    using CreateInstance = HRESULT(WINAPI *)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID *);

    Initialize initialize = load<Initialize>(L"ole32.dll", "CoInitializeEx");
    Uninitialize uninitialize = load<Uninitialize>(L"ole32.dll", "CoUninitialize");
    CreateInstance createInstance = load<CreateInstance>(L"ole32.dll", "CoCreateInstance");
};

const Com &com()
{
    static const Com functions;
    return functions;
}

} // namespace

bool loadCommonControls()
{
    const CommonControls &functions = commonControls();
    const INITCOMMONCONTROLSEX classes { sizeof classes, ICC_WIN95_CLASSES };
    // The pointers are tested first, so init is called only when the subclass functions are there
    // as well.
    return functions.init && functions.setSubclass && functions.removeSubclass
        && functions.defSubclass && functions.init(&classes);
}

bool setWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data)
{
    const auto function = commonControls().setSubclass;
    // A missing function reads as a refused subclass, which Field::attach() reports as false.
    return function && function(hwnd, proc, id, data);
}

bool removeWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id)
{
    const auto function = commonControls().removeSubclass;
    return function && function(hwnd, proc, id);
}

LRESULT defSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only ever called from a subclass, which exists only once comctl32 is loaded.
    return commonControls().defSubclass(hwnd, message, wParam, lParam);
}

bool coInitialize()
{
    const auto function = com().initialize;
    // SUCCEEDED also takes S_FALSE, the answer on a thread where COM is already initialised, and
    // that call needs its coUninitialize() too. A thread already in another apartment mode gives a
    // failure, which must not be balanced; Frm317 keeps the result for its destructor.
    return function && SUCCEEDED(function(nullptr, COINIT_APARTMENTTHREADED));
}

// Call it once for each coInitialize() that returned true, on the same thread.
void coUninitialize()
{
    if (const auto function = com().uninitialize)
        function();
}

HRESULT coCreateInstance(REFCLSID clsid, REFIID iid, void **object)
{
    const auto function = com().createInstance;
    // Without the function the caller gets an ordinary failure code, and *object is left
    // untouched.
    return function ? function(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object) : E_NOTIMPL;
}

} // namespace win32::later
