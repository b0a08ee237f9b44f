// SPDX-License-Identifier: MIT
#include "platform/win32/system_library.h"

namespace platform {

FARPROC systemProcedure(const wchar_t* library, const char* name) {
    const ::HMODULE module = ::LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? ::GetProcAddress(module, name) : nullptr;
}

}  // namespace platform
