#include "platform/common/grapheme.h"

#include <algorithm>
#include <iterator>

#include "platform/common/utf8.h"

namespace platform {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Characters that belong to the character before them: combining marks,
// the joiners, variation selectors, emoji modifiers and tags.
constexpr Range extending[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF},
    {0x05C1, 0x05C2}, {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A},
    {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
    {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0711, 0x0711}, {0x0730, 0x074A},
    {0x07A6, 0x07B0}, {0x07EB, 0x07F3}, {0x0816, 0x082D}, {0x0859, 0x085B},
    {0x0898, 0x089F}, {0x08CA, 0x08E1}, {0x08E3, 0x08FF},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x0EB1, 0x0EB1},
    {0x0EB4, 0x0EBC}, {0x0EC8, 0x0ECE}, {0x0F18, 0x0F19}, {0x0F35, 0x0F35},
    {0x0F37, 0x0F37}, {0x0F39, 0x0F39}, {0x0F3E, 0x0F3F}, {0x0F71, 0x0F84},
    {0x0F86, 0x0F87}, {0x0F8D, 0x0FBC}, {0x102B, 0x103E}, {0x1056, 0x1059},
    {0x135D, 0x135F}, {0x1712, 0x1715}, {0x17B4, 0x17D3}, {0x180B, 0x180F},
    {0x1AB0, 0x1AFF}, {0x1B00, 0x1B04}, {0x1B34, 0x1B44}, {0x1DC0, 0x1DFF},
    {0x200C, 0x200D}, {0x20D0, 0x20FF}, {0x2CEF, 0x2CF1}, {0x2DE0, 0x2DFF},
    {0x302A, 0x302F}, {0x3099, 0x309A}, {0xA66F, 0xA672}, {0xA674, 0xA67D},
    {0xA69E, 0xA69F}, {0xA8E0, 0xA8F1}, {0xFB1E, 0xFB1E},
    {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFF9E, 0xFF9F},
    {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
};

bool isExtending(char32_t c) {
    // The scripts of India share one layout: in each block of 128, the
    // signs, vowel signs, virama and nukta sit at the same places.
    if (c >= 0x0900 && c <= 0x0DFF) {
        const char32_t place = c & 0x7F;
        return place <= 0x03 || (place >= 0x3A && place <= 0x4D && place != 0x3D) ||
               (place >= 0x51 && place <= 0x57) || place == 0x62 || place == 0x63;
    }
    const auto* after = std::upper_bound(std::begin(extending), std::end(extending), c,
                                         [](char32_t value, const Range& r) { return value < r.first; });
    return after != std::begin(extending) && c <= (after - 1)->last;
}

bool isRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

bool isPictographic(char32_t c) {
    return (c >= 0x2600 && c <= 0x27BF) || (c >= 0x1F000 && c <= 0x1FAFF);
}

// Hangul jamo and syllables by their part in a syllable.
enum class Jamo { none, leading, vowel, trailing, syllableOpen, syllableClosed };

Jamo jamoOf(char32_t c) {
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0xA960 && c <= 0xA97C)) return Jamo::leading;
    if ((c >= 0x1160 && c <= 0x11A7) || (c >= 0xD7B0 && c <= 0xD7C6)) return Jamo::vowel;
    if ((c >= 0x11A8 && c <= 0x11FF) || (c >= 0xD7CB && c <= 0xD7FB)) return Jamo::trailing;
    if (c >= 0xAC00 && c <= 0xD7A3) {
        return (c - 0xAC00) % 28 == 0 ? Jamo::syllableOpen : Jamo::syllableClosed;
    }
    return Jamo::none;
}

bool joinsHangul(Jamo before, Jamo after) {
    switch (before) {
    case Jamo::leading:
        return after != Jamo::none && after != Jamo::trailing;
    case Jamo::vowel:
    case Jamo::syllableOpen:
        return after == Jamo::vowel || after == Jamo::trailing;
    case Jamo::trailing:
    case Jamo::syllableClosed:
        return after == Jamo::trailing;
    case Jamo::none:
        return false;
    }
    return false;
}

// The character that begins at `i`, or ends just before it.
char32_t characterAt(std::u16string_view text, size_t i) {
    if (isSurrogatePair(text, i)) {
        return 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    return text[i];
}
size_t startBefore(std::u16string_view text, size_t i) {
    return i >= 2 && isSurrogatePair(text, i - 2) ? i - 2 : i - 1;
}

bool mayCutAt(std::u16string_view text, size_t i) {
    if (isLowSurrogate(text[i]) && isHighSurrogate(text[i - 1])) return false;
    const size_t previousStart = startBefore(text, i);
    const char32_t previous = characterAt(text, previousStart);
    const char32_t next = characterAt(text, i);
    if (previous == u'\r' && next == u'\n') return false;
    if (previous == u'\r' || previous == u'\n' || next == u'\r' || next == u'\n') return true;
    if (isExtending(next)) return false;
    if (previous == 0x200D && isPictographic(next)) return false;
    if (joinsHangul(jamoOf(previous), jamoOf(next))) return false;
    if (isRegionalIndicator(previous) && isRegionalIndicator(next)) {
        // Indicators pair up from the start of their run: cut after an even count.
        size_t run = 0;
        for (size_t at = i; at > 0 && isRegionalIndicator(characterAt(text, startBefore(text, at)));
             at = startBefore(text, at)) {
            ++run;
        }
        return run % 2 == 0;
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
