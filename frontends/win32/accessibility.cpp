// SPDX-License-Identifier: MIT
#include "frontends/win32/accessibility.h"

#include "frontends/win32/later_dlls.h"

#include <initguid.h>
#include <oleacc.h>
#include <wrl/client.h>

namespace win32 {

// Creates the property service once and sets the names one by one, counting successes: a refused
// window does not stop the rest, so a result below names.size() means some kept their old name.
int setAccessibleNames(const std::vector<std::pair<HWND, std::wstring>> &names)
{
    Microsoft::WRL::ComPtr<IAccPropServices> service;
    if (FAILED(later::coCreateInstance(CLSID_AccPropServices, IID_IAccPropServices,
            reinterpret_cast<void **>(service.GetAddressOf()))))
        return 0;
    int taken = 0;
    for (const auto &[hwnd, name] : names)
        taken += SUCCEEDED(service->SetHwndPropStr(
            hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, name.c_str()));
    return taken;
}

} // namespace win32
