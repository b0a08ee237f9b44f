// SPDX-License-Identifier: MIT
// Formatting and case-blind comparison for platforms without their own.
#include <cstdarg>
#include <cstdint>
#include <string_view>

#include "platform/wide_text.h"

namespace platform {

namespace {

// ASCII letters alone are folded, as Windows' msvcrt does in the C locale,
// so that both programs compare alike.
char16_t foldCase(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
}

int compareFolded(const WCHAR* a, const WCHAR* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const char16_t x = foldCase(a[i]);
        const char16_t y = foldCase(b[i]);
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
    return 0;
}

// Appends `value` in `base`, with zeros in front up to `width` digits, while
// there is room before `end`.
void appendDigits(WCHAR*& out, const WCHAR* end, uint32_t value, uint32_t base, int width) {
    WCHAR digits[32];
    int count = 0;
    do {
        digits[count++] = u"0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 || count < width);
    while (count > 0 && out < end) *out++ = digits[--count];
}

}  // namespace

// Knows the two conversions that the run formats, %d and %08x; the rest of
// the format is copied as it stands.
int wsprintfW(WCHAR* buffer, const WCHAR* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    WCHAR* out = buffer;
    const WCHAR* const end = buffer + (formattedLimit - 1);
    for (std::u16string_view rest(format); !rest.empty() && out < end;) {
        if (rest.starts_with(u"%d")) {
            const int value = va_arg(arguments, int);
            const auto bits = static_cast<uint32_t>(value);
            if (value < 0) *out++ = u'-';
            appendDigits(out, end, value < 0 ? 0u - bits : bits, 10, 1);
            rest.remove_prefix(2);
        } else if (rest.starts_with(u"%08x")) {
            appendDigits(out, end, va_arg(arguments, unsigned), 16, 8);
            rest.remove_prefix(4);
        } else {
            *out++ = rest.front();
            rest.remove_prefix(1);
        }
    }
    va_end(arguments);
    *out = 0;
    return static_cast<int>(out - buffer);
}

int _wcsicmp(const WCHAR* a, const WCHAR* b) {
    return compareFolded(a, b, SIZE_MAX);
}

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count) {
    return compareFolded(a, b, count);
}

}  // namespace platform
