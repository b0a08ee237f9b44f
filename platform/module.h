// SPDX-License-Identifier: MIT
// The program's own file.
#pragma once

#include "platform/types.h"

namespace platform {

// The character that separates the folders and the file name of a path.
extern const WCHAR pathSeparator;

// Writes the program's full path, zero-terminated, into `buffer` of `size`
// characters and returns its length; a path that does not fit is cut to
// size - 1 characters and `size` is returned.
DWORD GetModuleFileNameW(HINSTANCE instance, WCHAR* buffer, DWORD size);

}  // namespace platform
