// COM for the calling thread, as the shell's objects need it.
#pragma once

#include <windows.h>
#include <objbase.h>

namespace platform {

// COM initialised for the calling thread as long as the object lives.
class ComScope {
public:
    ComScope()
        : initialized(SUCCEEDED(
              ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComScope() {
        if (initialized) ::CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialized;
};

}  // namespace platform
