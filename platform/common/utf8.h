// SPDX-License-Identifier: MIT
// UTF-8, the byte form of the system's texts on POSIX (paths, arguments,
// terminal and GTK text) and of a parameter file without a byte-order mark.
#pragma once

#include <string>
#include <string_view>

namespace platform {

constexpr char16_t replacementCharacter = u'\uFFFD';

constexpr bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
// Whether text[i] and text[i + 1] are one character's two halves.
constexpr bool isSurrogatePair(std::u16string_view text, size_t i) {
    return i + 1 < text.size() && isHighSurrogate(text[i]) && isLowSurrogate(text[i + 1]);
}

// How many characters the text holds: a surrogate pair counts once.
constexpr size_t characterCount(std::u16string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += isSurrogatePair(text, i) ? 2 : 1) ++count;
    return count;
}

// How many bytes the UTF-8 sequence that begins with `lead` has; 1 for ASCII
// and for a byte that begins none (a continuation byte, C0, C1, F5 to FF).
constexpr size_t utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

// The character of the surrogate pair at text[i], text[i + 1]
// (isSurrogatePair), or text[i] itself; `length` gets 2 or 1.
constexpr char32_t characterAt(std::u16string_view text, size_t i, size_t& length) {
    if (!isSurrogatePair(text, i)) {
        length = 1;
        return text[i];
    }
    length = 2;
    return 0x10000 + ((char32_t{text[i]} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00);
}

// The character that begins at text[i].
constexpr char32_t characterAt(std::u16string_view text, size_t i) {
    size_t length = 0;
    return characterAt(text, i, length);
}

// UTF-8 to UTF-16; every byte sequence that does not decode becomes U+FFFD,
// and consumes its longest valid prefix, so that no character after it is lost.
std::u16string decodeUtf8(std::string_view bytes);
// The same; where a sequence does not decode, `firstMalformed`, unless null,
// gets where the first one begins (std::string_view::npos when none does).
std::u16string decodeUtf8(std::string_view bytes, size_t* firstMalformed);

// The same, onto the end of `text`, which allocates nothing where it has room.
void appendDecodedUtf8(std::u16string& text, std::string_view bytes,
                       size_t* firstMalformed = nullptr);

// UTF-16 to UTF-8; a surrogate without its partner becomes U+FFFD. This is
// the form of a text that is shown.
std::string encodeUtf8(std::u16string_view text);

// The same pair without loss, for the system's own bytes (paths, arguments):
// each byte of a sequence that does not decode becomes the lone surrogate
// U+DC00 plus the byte (U+DC80 to U+DCFF), which the encoder turns back into
// that byte, so that a text goes back to the system as the bytes it came as.
// Any other lone surrogate is encoded as U+FFFD.
std::u16string decodeUtf8Escaped(std::string_view bytes);
std::string encodeUtf8Escaped(std::u16string_view text);

}  // namespace platform
