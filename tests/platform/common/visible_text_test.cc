// SPDX-License-Identifier: MIT
// Values quoted in the program's one-line messages.
#include "platform/common/visible_text.h"

#include <gtest/gtest.h>

namespace {

TEST(VisibleExcerptTest, EightyCharactersMadeVisible) {
    EXPECT_EQ(platform::visibleExcerpt(u"a\x1b[2Jb\r\n\x85"), u"a^[[2Jb^M^J<U+0085>");
    EXPECT_EQ(platform::visibleExcerpt(std::u16string(80, u'x')), std::u16string(80, u'x'));
    EXPECT_EQ(platform::visibleExcerpt(std::u16string(81, u'x')),
              std::u16string(80, u'x') + u"...");
    // A character beyond the 16-bit range counts once and is never cut in two.
    std::u16string wide;
    for (int i = 0; i < 81; ++i) wide += u"\U0001F600";
    std::u16string shown;
    for (int i = 0; i < 80; ++i) shown += u"\U0001F600";
    EXPECT_EQ(platform::visibleExcerpt(wide), shown + u"...");
    // Nor is a cluster: a spacing mark, a ZWJ sequence stay with their letter.
    const std::pair<std::u16string, std::u16string> clusters[] = {
        {std::u16string(79, u'x') + u"\u0E01\u0E33", std::u16string(79, u'x') + u"..."},
        {std::u16string(79, u'x') + u"\u0D9A\u0DD9", std::u16string(79, u'x') + u"..."},
        {std::u16string(79, u'x') + u"\U0001F408\u200D\u2B1B", std::u16string(79, u'x') + u"..."},
    };
    for (const auto& [value, excerpt] : clusters) {
        EXPECT_EQ(platform::visibleExcerpt(value), excerpt);
    }
}

TEST(VisibleTextTest, BidirectionalAndFormatCharactersAreShownAsCodePoints) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"a\u202Efdp.exe", u"a<U+202E>fdp.exe"},
        {u"\u200F\u061C\u2066\u2069\u200E", u"<U+200F><U+061C><U+2066><U+2069><U+200E>"},
        {u"x\u200By\uFEFFz\u2028\u2029\u00AD", u"x<U+200B>y<U+FEFF>z<U+2028><U+2029><U+00AD>"},
        {u"\u200D\u200C", u"\u200D\u200C"},  // joiners that emoji and scripts need
        // Invisible or shown as a mere gap; tags spell hidden text.
        {u"a\u3164b\u115F\uFFA0\u034F\u180B\u17B4",
         u"a<U+3164>b<U+115F><U+FFA0><U+034F><U+180B><U+17B4>"},
        {u"x\U000E0041\U000E007F\U0001D173\U0001D17A", u"x<U+E0041><U+E007F><U+1D173><U+1D17A>"},
        // Variation selectors choose how an emoji or an ideograph looks.
        {u"\u2764\uFE0F\u845B\U000E0100", u"\u2764\uFE0F\u845B\U000E0100"},
        {u"caf\u00E9 \u65E5\u672C", u"caf\u00E9 \u65E5\u672C"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(platform::visibleText(text, false), shown);
    }
}

}  // namespace
