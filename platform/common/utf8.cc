// SPDX-License-Identifier: MIT
#include "platform/common/utf8.h"

#include <cstdint>

namespace platform {

namespace {

// No character: what nextUtf8 gives for a malformed sequence.
constexpr char32_t malformed = 0x110000;

// Decodes the UTF-8 sequence at `i` and moves `i` past it; a malformed
// sequence gives `malformed` and consumes its longest valid prefix, at least
// one byte.
char32_t nextUtf8(std::string_view bytes, size_t& i) {
    const auto lead = static_cast<uint8_t>(bytes[i++]);
    if (lead < 0x80) return lead;
    const size_t length = utf8SequenceLength(lead) - 1;  // its continuation bytes
    if (length == 0) return malformed;
    char32_t c = lead & (0x7F >> (length + 1));
    uint8_t low = 0x80, high = 0xBF;  // bounds of the first continuation byte
    if (lead == 0xE0) low = 0xA0;     // no overlong forms
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xED) high = 0x9F;  // no surrogates
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    for (size_t k = 0; k < length; ++k) {
        if (i >= bytes.size()) return malformed;
        const auto next = static_cast<uint8_t>(bytes[i]);
        if (next < low || next > high) return malformed;
        low = 0x80;
        high = 0xBF;
        c = (c << 6) | (next & 0x3F);
        ++i;
    }
    return c;
}

// A byte that is no part of valid UTF-8 stands as the lone surrogate U+DC00
// plus the byte, U+DC80 to U+DCFF: bytes below 0x80 are always valid.
constexpr char16_t escapeBase = 0xDC00;

constexpr bool isEscapedByte(char16_t c) {
    return c >= escapeBase + 0x80 && c <= escapeBase + 0xFF;
}

void decodeOnto(std::u16string& text, std::string_view bytes, bool escape,
                size_t* firstMalformed = nullptr) {
    // A byte gives at most one unit: the text is written in place, then cut
    // to its length.
    const size_t from = text.size();
    text.resize(from + bytes.size());
    char16_t* out = text.data() + from;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<uint8_t>(bytes[i]);
        if (byte < 0x80) {  // most of a parameter file
            *out++ = byte;
            ++i;
            continue;
        }
        const size_t start = i;
        const char32_t c = nextUtf8(bytes, i);
        if (c == malformed) {
            if (firstMalformed && *firstMalformed == std::string_view::npos) {
                *firstMalformed = start;
            }
            if (!escape) {
                *out++ = replacementCharacter;
                continue;
            }
            for (size_t k = start; k < i; ++k) {
                *out++ = static_cast<char16_t>(escapeBase + static_cast<uint8_t>(bytes[k]));
            }
        } else if (c < 0x10000) {
            *out++ = static_cast<char16_t>(c);
        } else {
            *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    text.resize(static_cast<size_t>(out - text.data()));
}

std::u16string decode(std::string_view bytes, bool escape) {
    std::u16string text;
    decodeOnto(text, bytes, escape);
    return text;
}

std::string encode(std::u16string_view text, bool unescape) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0, length = 1; i < text.size(); i += length) {
        char32_t c = characterAt(text, i, length);
        if (unescape && isEscapedByte(text[i])) {
            bytes.push_back(static_cast<char>(text[i] - escapeBase));
            continue;
        }
        if (length == 1 && (isHighSurrogate(text[i]) || isLowSurrogate(text[i]))) {
            c = replacementCharacter;
        }
        if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return bytes;
}

}  // namespace

std::u16string decodeUtf8(std::string_view bytes) {
    return decode(bytes, false);
}

std::u16string decodeUtf8(std::string_view bytes, size_t* firstMalformed) {
    if (firstMalformed) *firstMalformed = std::string_view::npos;
    std::u16string text;
    decodeOnto(text, bytes, false, firstMalformed);
    return text;
}

void appendDecodedUtf8(std::u16string& text, std::string_view bytes, size_t* firstMalformed) {
    if (firstMalformed) *firstMalformed = std::string_view::npos;
    decodeOnto(text, bytes, false, firstMalformed);
}

std::string encodeUtf8(std::u16string_view text) {
    return encode(text, false);
}

std::u16string decodeUtf8Escaped(std::string_view bytes) {
    return decode(bytes, true);
}

std::string encodeUtf8Escaped(std::u16string_view text) {
    return encode(text, true);
}

}  // namespace platform
