// SPDX-License-Identifier: MIT
// A message box of the system's own, captioned with the program's file name,
// then the exit status of a failed run.
#include "platform/memory_exhausted.h"

#include <windows.h>

namespace platform {

void endForLackOfMemory() {
    wchar_t path[MAX_PATH] = L"asklet.exe";
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const wchar_t* name = path;
    for (const wchar_t* c = path; *c; ++c) {
        if (*c == L'\\') name = c + 1;
    }
    ::MessageBoxW(nullptr, L"Not enough memory: the run ends here.", name, MB_OK | MB_ICONERROR);
    ::ExitProcess(1);
}

}  // namespace platform
