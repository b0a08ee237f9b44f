// SPDX-License-Identifier: MIT
#include "platform/common/visible_text.h"

#include "platform/common/grapheme.h"
#include "platform/common/unicode_properties.h"
#include "platform/common/utf8.h"

namespace platform {

namespace {

// Characters that change how the text around them reads without showing
// themselves: the default ignorable ones of the Unicode Character Database
// (the bidirectional controls, which can make "exe.pdf" read as "fdp.exe",
// zero-width spaces, fillers that show as a gap or nothing, tags that hide
// text), the line and paragraph separators and the interlinear annotations.
// The joiners and the variation selectors stay, which emoji, several
// scripts and Japanese ideographs' variants need to be written at all.
bool isHidden(char32_t c) {
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
        (c >= 0xE0100 && c <= 0xE01EF)) {
        return false;
    }
    return isDefaultIgnorable(c) || c == 0x2028 || c == 0x2029 || (c >= 0xFFF9 && c <= 0xFFFB);
}

void appendCodePoint(std::u16string& shown, char32_t c) {
    shown += u'<' + codePointText(c) + u'>';
}

}  // namespace

std::u16string codePointText(char32_t c) {
    const char16_t hex[] = u"0123456789ABCDEF";
    std::u16string text = u"U+";
    const int digits = c > 0xFFFFF ? 6 : c > 0xFFFF ? 5 : 4;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += hex[(c >> shift) & 0xF];
    return text;
}

std::u16string visibleText(std::u16string_view text, bool keepLineFeeds) {
    std::u16string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\t' || (c == u'\n' && keepLineFeeds)) {
            shown += c;
        } else if (c < 0x20 || c == 0x7F) {
            shown += u'^';
            shown += static_cast<char16_t>(c ^ 0x40);
        } else if (c >= 0x80 && c <= 0x9F) {
            appendCodePoint(shown, c);
        } else if (isSurrogatePair(text, i)) {
            const char32_t pair = characterAt(text, i);
            if (isHidden(pair)) {
                appendCodePoint(shown, pair);
            } else {
                shown.append(text.substr(i, 2));
            }
            ++i;
        } else if (isHidden(c)) {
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
    // Not within a cluster, unless the first one alone is longer.
    if (const size_t cut = graphemeCut(value, end); cut > 0) end = cut;
    std::u16string shown = visibleText(value.substr(0, end), false);
    if (end < value.size()) shown += u"...";
    return shown;
}

}  // namespace platform
