// SPDX-License-Identifier: MIT
// COM for the calling thread, as the shell's objects need it.
#pragma once

#include "platform/win32/system_library.h"

#include <windows.h>
#include <objbase.h>

namespace platform {

// COM initialised for the calling thread as long as the object lives.
class ComScope {
public:
    ComScope() {
        static const auto initialize =
            systemFunction<decltype(::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
        initialized =
            initialize &&
            SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    }
    ~ComScope() {
        static const auto uninitialize =
            systemFunction<decltype(::CoUninitialize)>(L"ole32.dll", "CoUninitialize");
        if (initialized) uninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialized = false;
};

}  // namespace platform
