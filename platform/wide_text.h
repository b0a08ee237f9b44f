// SPDX-License-Identifier: MIT
// Formatting and comparison of wide texts.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace platform {

// The most that wsprintfW() writes, its terminating zero included.
constexpr size_t formattedLimit = 1024;

// printf-style formatting into a buffer of at most `formattedLimit`
// characters. The run formats "%d" and "%08x" alone, and the portable one
// knows only these. Returns the number of characters written.
int wsprintfW(WCHAR* buffer, const WCHAR* format, ...);

// Zero when the texts are equal, letter case ignored; the sign orders them.
int _wcsicmp(const WCHAR* a, const WCHAR* b);

// The same over at most the first `count` characters.
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count);

}  // namespace platform
