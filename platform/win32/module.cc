// SPDX-License-Identifier: MIT
// The program's own file, from Windows.
#include "platform/module.h"

#include <windows.h>

namespace platform {

const WCHAR pathSeparator = u'\\';

DWORD GetModuleFileNameW(HINSTANCE instance, WCHAR* buffer, DWORD size) {
    return ::GetModuleFileNameW(static_cast<HMODULE>(instance), reinterpret_cast<wchar_t*>(buffer),
                                size);
}

}  // namespace platform
