#include "platform/visible_text.h"

#include "platform/utf8.h"

namespace platform {

namespace {

// The characters that reorder the text around them: the marks, embeddings,
// overrides and isolates of the bidirectional algorithm.
constexpr bool isBidiControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::u16string visibleText(std::u16string_view text, bool keepLineFeeds) {
    std::u16string shown;
    shown.reserve(text.size());
    for (const char16_t c : text) {
        if (c == u'\t' || (c == u'\n' && keepLineFeeds)) {
            shown += c;
        } else if (c < 0x20 || c == 0x7F) {
            shown += u'^';
            shown += static_cast<char16_t>(c ^ 0x40);
        } else if ((c >= 0x80 && c <= 0x9F) || isBidiControl(c)) {
            const char16_t hex[] = u"0123456789ABCDEF";
            shown += u"<U+";
            for (int shift = 12; shift >= 0; shift -= 4) shown += hex[(c >> shift) & 0xF];
            shown += u'>';
        } else {
            shown += c;
        }
    }
    return shown;
}

std::u16string visibleExcerpt(std::u16string_view value) {
    constexpr size_t excerptCharacters = 80;
    size_t end = 0;
    for (size_t characters = 0; end < value.size() && characters < excerptCharacters;
         ++characters) {
        end += isSurrogatePair(value, end) ? 2 : 1;
    }
    std::u16string shown = visibleText(value.substr(0, end), false);
    if (end < value.size()) shown += u"...";
    return shown;
}

}  // namespace platform
