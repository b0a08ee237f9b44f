#include "platform/common/visible_text.h"

#include "platform/common/utf8.h"

namespace platform {

namespace {

// Characters that change how the text around them reads without showing
// themselves: the bidirectional controls, which can make "exe.pdf" read as
// "fdp.exe", the invisible format characters, and the line and paragraph
// separators. The zero-width joiner and non-joiner stay, which emoji and
// several scripts need to be written at all.
bool isHiddenFormatCharacter(char16_t c) {
    return c == 0x00AD || c == 0x061C || c == 0x180E || c == 0x200B || c == 0x200E ||
           c == 0x200F || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

void appendCodePoint(std::u16string& shown, char16_t c) {
    shown += u'<' + codePointText(c) + u'>';
}

}  // namespace

std::u16string codePointText(char16_t c) {
    const char16_t hex[] = u"0123456789ABCDEF";
    std::u16string text = u"U+";
    for (int shift = 12; shift >= 0; shift -= 4) text += hex[(c >> shift) & 0xF];
    return text;
}

std::u16string visibleText(std::u16string_view text, bool keepLineFeeds) {
    std::u16string shown;
    shown.reserve(text.size());
    for (const char16_t c : text) {
        if (c == u'\t' || (c == u'\n' && keepLineFeeds)) {
            shown += c;
        } else if (c < 0x20 || c == 0x7F) {
            shown += u'^';
            shown += static_cast<char16_t>(c ^ 0x40);
        } else if ((c >= 0x80 && c <= 0x9F) || isHiddenFormatCharacter(c)) {
            appendCodePoint(shown, c);
        } else {
            shown += c;
        }
    }
    return shown;
}

std::u16string visibleExcerpt(std::u16string_view value, size_t excerptCharacters) {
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
