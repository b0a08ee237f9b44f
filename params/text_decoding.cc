#include "params/text_decoding.h"

#include <cstdint>

namespace {

constexpr char16_t replacement = u'\uFFFD';

void appendCodePoint(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

// Decodes the UTF-8 sequence at `i` and moves `i` past it; a malformed
// sequence gives U+FFFD and consumes its longest valid prefix, at least one
// byte, so that no character after it is lost.
char32_t nextUtf8(std::string_view bytes, size_t& i) {
    const auto lead = static_cast<uint8_t>(bytes[i++]);
    if (lead < 0x80) return lead;
    size_t length;
    char32_t c;
    uint8_t low = 0x80, high = 0xBF;  // bounds of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2;
        c = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3;
        c = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return replacement;
    }
    for (size_t k = 0; k < length; ++k) {
        if (i >= bytes.size()) return replacement;
        const auto next = static_cast<uint8_t>(bytes[i]);
        if (next < low || next > high) return replacement;
        low = 0x80;
        high = 0xBF;
        c = (c << 6) | (next & 0x3F);
        ++i;
    }
    return c;
}

std::u16string decodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<uint8_t>(bytes[i]);
        const auto second = static_cast<uint8_t>(bytes[i + 1]);
        units.push_back(
            static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    if (bytes.size() % 2 != 0) units.push_back(replacement);
    // A surrogate without its partner is no character.
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            units[i] = replacement;
        }
    }
    return units;
}

std::u16string dropCarriageReturnsBeforeLineFeeds(std::u16string text) {
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        text[out++] = text[i];
    }
    text.resize(out);
    return text;
}

}  // namespace

std::u16string decodeUtf8(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) appendCodePoint(text, nextUtf8(bytes, i));
    return text;
}

std::u16string decodeText(std::string_view bytes) {
    std::u16string text;
    if (bytes.starts_with("\xFF\xFE")) {
        text = decodeUtf16(bytes.substr(2), false);
    } else if (bytes.starts_with("\xFE\xFF")) {
        text = decodeUtf16(bytes.substr(2), true);
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        text = decodeUtf8(bytes.substr(3));
    } else {
        text = decodeUtf8(bytes);
    }
    return dropCarriageReturnsBeforeLineFeeds(std::move(text));
}
