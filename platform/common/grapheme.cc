// SPDX-License-Identifier: MIT
#include "platform/common/grapheme.h"

#include "platform/common/unicode_properties.h"
#include "platform/common/utf8.h"

namespace platform {

namespace {

using Break = GraphemeBreak;

// Where the character that ends just before `i` begins.
size_t startBefore(std::u16string_view text, size_t i) {
    return i >= 2 && isSurrogatePair(text, i - 2) ? i - 2 : i - 1;
}

bool isControl(Break b) {
    return b == Break::Control || b == Break::CR || b == Break::LF;
}

// Whether the characters before `i` end in an extended pictographic
// followed by extending characters only, and then the joiner at `i`'s left.
bool pictographBeforeJoiner(std::u16string_view text, size_t i) {
    size_t at = startBefore(text, i);  // the joiner
    while (at > 0) {
        at = startBefore(text, at);
        const char32_t c = characterAt(text, at);
        if (isExtendedPictographic(c)) return true;
        if (graphemeBreakOf(c) != Break::Extend) return false;
    }
    return false;
}

// Regional indicators pair up from the start of their run: a cut lies after
// an even count of them.
bool evenIndicatorsBefore(std::u16string_view text, size_t i) {
    size_t run = 0;
    for (size_t at = i; at > 0 && graphemeBreakOf(characterAt(text, startBefore(text, at))) ==
                                      Break::Regional_Indicator;
         at = startBefore(text, at)) {
        ++run;
    }
    return run % 2 == 0;
}

// The rules of Unicode's text segmentation (UAX #29) between the character
// before `i` and the one at it.
bool mayCutAt(std::u16string_view text, size_t i) {
    if (isLowSurrogate(text[i]) && isHighSurrogate(text[i - 1])) return false;
    const Break before = graphemeBreakOf(characterAt(text, startBefore(text, i)));
    const Break after = graphemeBreakOf(characterAt(text, i));
    if (before == Break::CR && after == Break::LF) return false;  // GB3
    if (isControl(before) || isControl(after)) return true;       // GB4, GB5
    switch (before) {                                             // GB6 to GB8
        case Break::L:
            if (after == Break::L || after == Break::V || after == Break::LV ||
                after == Break::LVT) {
                return false;
            }
            break;
        case Break::LV:
        case Break::V:
            if (after == Break::V || after == Break::T) return false;
            break;
        case Break::LVT:
        case Break::T:
            if (after == Break::T) return false;
            break;
        default: break;
    }
    if (after == Break::Extend || after == Break::ZWJ || after == Break::SpacingMark) {
        return false;  // GB9, GB9a
    }
    if (before == Break::Prepend) return false;  // GB9b
    if (before == Break::ZWJ && isExtendedPictographic(characterAt(text, i)) &&
        pictographBeforeJoiner(text, i)) {
        return false;  // GB11
    }
    if (before == Break::Regional_Indicator && after == Break::Regional_Indicator) {
        return evenIndicatorsBefore(text, i);  // GB12, GB13
    }
    return true;
}

}  // namespace

size_t graphemeCut(std::u16string_view text, size_t position) {
    if (position >= text.size()) return text.size();
    while (position > 0 && !mayCutAt(text, position)) --position;
    return position;
}

}  // namespace platform
