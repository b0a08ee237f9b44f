// SPDX-License-Identifier: MIT
// JSON text for the test programs' reports, in UTF-8.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

// Turns UTF-16 text into quoted JSON strings by converting it to UTF-8, then escaping byte by
// byte, which leaves multi-byte characters whole as their bytes are all 0x80 or above.
inline std::string utf8(std::wstring_view text) {
    // WideCharToMultiByte fails on a length of zero.
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

// A JSON string literal of `text`.
inline std::string jsonString(std::wstring_view text) {
    std::string out = "\"";
    for (const char c : utf8(text)) {
        // Were char signed, a byte such as 0xC3 would be negative and pass for a control
        // character.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            wsprintfA(escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}
