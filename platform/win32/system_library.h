// SPDX-License-Identifier: MIT
// Functions of the system's libraries that only some runs need, loaded at
// their first use: a prompt that is answered with Cancel never pays for COM
// or the shell.
#pragma once

#include <windows.h>

namespace platform {

// The function `name` of the system library `library`, loaded from the
// system's own folder and never from the program's or the working folder;
// null when the system has none.
FARPROC systemProcedure(const wchar_t* library, const char* name);

// The same, as a pointer to the function's type.
template <class Function>
Function* systemFunction(const wchar_t* library, const char* name) {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(systemProcedure(library, name)));
}

}  // namespace platform
