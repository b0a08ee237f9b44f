// SPDX-License-Identifier: MIT
// Formatting and case-blind comparison, from Windows.
#include "platform/wide_text.h"

#include <cstdarg>

#include <windows.h>

namespace platform {

int wsprintfW(WCHAR* buffer, const WCHAR* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int written = ::wvsprintfW(reinterpret_cast<wchar_t*>(buffer),
                                     reinterpret_cast<const wchar_t*>(format), arguments);
    va_end(arguments);
    return written;
}

int _wcsicmp(const WCHAR* a, const WCHAR* b) {
    return ::_wcsicmp(reinterpret_cast<const wchar_t*>(a), reinterpret_cast<const wchar_t*>(b));
}

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count) {
    return ::_wcsnicmp(reinterpret_cast<const wchar_t*>(a), reinterpret_cast<const wchar_t*>(b),
                       count);
}

}  // namespace platform
