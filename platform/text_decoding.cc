#include "platform/text_decoding.h"

#include <cstdint>

#include "platform/utf8.h"

namespace platform {

namespace {

std::u16string decodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<uint8_t>(bytes[i]);
        const auto second = static_cast<uint8_t>(bytes[i + 1]);
        units.push_back(
            static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    if (bytes.size() % 2 != 0) units.push_back(replacementCharacter);
    // A surrogate without its partner is no character.
    for (size_t i = 0; i < units.size(); ++i) {
        if (isSurrogatePair(units, i)) {
            ++i;
        } else if (isHighSurrogate(units[i]) || isLowSurrogate(units[i])) {
            units[i] = replacementCharacter;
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

}  // namespace platform
