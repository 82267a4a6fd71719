// SPDX-License-Identifier: MIT
#include "frontends/win32/later_dlls.h"

#include <commctrl.h>
#include <objbase.h>

namespace win32::later {

namespace {

// A function of a system DLL, loaded on first use; nullptr where it is missing.
template <typename Function> Function load(const wchar_t *dll, const char *name)
{
    HMODULE module = GetModuleHandleW(dll);
    // No FreeLibrary matches this load, so the DLL stays mapped and the function pointers kept in
    // statics below remain valid.
    if (!module)
        module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module)
        return nullptr;
    // Through a function type without parameters, as GetProcAddress's result is one.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The first member's lookup loads ole32 if needed; the next two then find it through
// GetModuleHandleW.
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
    // Filled on the first call only: a function not found then stays nullptr, with no later retry.
    static const Com functions;
    return functions;
}

} // namespace

bool loadCommonControls()
{
    using Init = BOOL(WINAPI *)(const INITCOMMONCONTROLSEX *);
    static const Init init = load<Init>(L"comctl32.dll", "InitCommonControlsEx");
    const INITCOMMONCONTROLSEX classes { sizeof classes, ICC_WIN95_CLASSES };
    return init && init(&classes);
}

bool coInitialize()
{
    const auto function = com().initialize;
    // S_FALSE, COM already initialised on this thread, also succeeds and needs its own
    // coUninitialize(). RPC_E_CHANGED_MODE, a thread in the other apartment model, gives false and
    // must not be balanced.
    return function && SUCCEEDED(function(nullptr, COINIT_APARTMENTTHREADED));
}

void coUninitialize()
{
    if (const auto function = com().uninitialize)
        function();
}

HRESULT coCreateInstance(REFCLSID clsid, REFIID iid, void **object)
{
    const auto function = com().createInstance;
    // Without the function, E_NOTIMPL fails a FAILED() test like a COM error, but *object is left
    // unwritten.
    return function ? function(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object) : E_NOTIMPL;
}

} // namespace win32::later
