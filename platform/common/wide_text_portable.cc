// Formatting and case-blind comparison for platforms without their own.
#include <cstdarg>
#include <cstdint>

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

void appendNumber(WCHAR*& out, WCHAR* end, uint32_t magnitude, bool negative, unsigned base,
                  bool upper, unsigned width, bool zeroPad) {
    WCHAR digits[16];
    unsigned count = 0;
    do {
        const unsigned digit = magnitude % base;
        digits[count++] =
            static_cast<WCHAR>(digit < 10 ? u'0' + digit : (upper ? u'A' : u'a') + digit - 10);
        magnitude /= base;
    } while (magnitude != 0);
    const unsigned length = count + (negative ? 1 : 0);
    unsigned padding = width > length ? width - length : 0;
    if (negative && zeroPad && out < end) *out++ = u'-';
    for (; padding > 0 && out < end; --padding) *out++ = zeroPad ? u'0' : u' ';
    if (negative && !zeroPad && out < end) *out++ = u'-';
    while (count > 0 && out < end) *out++ = digits[--count];
}

}  // namespace

// Knows the conversions %d, %i, %u, %x, %X, %s (a wide text), %c and %%, with
// the flag 0 and a width; like Windows', it writes at most 1024 characters.
int wsprintfW(WCHAR* buffer, const WCHAR* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    WCHAR* out = buffer;
    WCHAR* const end = buffer + 1023;
    for (const WCHAR* f = format; *f && out < end; ++f) {
        if (*f != u'%') {
            *out++ = *f;
            continue;
        }
        ++f;
        const bool zeroPad = *f == u'0';
        while (*f == u'0') ++f;
        unsigned width = 0;
        while (*f >= u'0' && *f <= u'9') width = width * 10 + (*f++ - u'0');
        switch (*f) {
            case u'd':
            case u'i': {
                const int value = va_arg(arguments, int);
                const uint32_t magnitude =
                    value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
                appendNumber(out, end, magnitude, value < 0, 10, false, width, zeroPad);
                break;
            }
            case u'u':
                appendNumber(out, end, va_arg(arguments, unsigned), false, 10, false, width,
                             zeroPad);
                break;
            case u'x':
            case u'X':
                appendNumber(out, end, va_arg(arguments, unsigned), false, 16, *f == u'X', width,
                             zeroPad);
                break;
            case u's':
                for (const WCHAR* s = va_arg(arguments, const WCHAR*); s && *s && out < end; ++s) {
                    *out++ = *s;
                }
                break;
            case u'c': *out++ = static_cast<WCHAR>(va_arg(arguments, int)); break;
            case u'%': *out++ = u'%'; break;
            default:  // an unknown conversion is copied as it stands
                if (*f == 0)
                    --f;
                else
                    *out++ = *f;
                break;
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
