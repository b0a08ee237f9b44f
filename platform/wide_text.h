// Formatting and comparison of wide texts.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace platform {

// printf-style formatting into a buffer of at most 1024 characters; the
// system uses "%d" and "%08x". Returns the number of characters written.
int wsprintfW(WCHAR* buffer, const WCHAR* format, ...);

// Zero when the texts are equal, letter case ignored; the sign orders them.
int _wcsicmp(const WCHAR* a, const WCHAR* b);

// The same over at most the first `count` characters.
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count);

}  // namespace platform
