// Values quoted in the program's one-line messages.
#include "platform/visible_text.h"

#include <gtest/gtest.h>

namespace {

TEST(VisibleExcerptTest, EightyCharactersMadeVisible) {
    EXPECT_EQ(platform::visibleExcerpt(u"a\x1b[2Jb\r\n\x85"), u"a^[[2Jb^M^J<U+0085>");
    EXPECT_EQ(platform::visibleExcerpt(std::u16string(80, u'x')), std::u16string(80, u'x'));
    EXPECT_EQ(platform::visibleExcerpt(std::u16string(81, u'x')), std::u16string(80, u'x') + u"...");
    // A character beyond the 16-bit range counts once and is never cut in two.
    std::u16string wide;
    for (int i = 0; i < 81; ++i) wide += u"\U0001F600";
    std::u16string shown;
    for (int i = 0; i < 80; ++i) shown += u"\U0001F600";
    EXPECT_EQ(platform::visibleExcerpt(wide), shown + u"...");
}

TEST(VisibleTextTest, BidirectionalControlsAreShownNotObeyed) {
    EXPECT_EQ(platform::visibleText(u"a\u202Etxt.exe\u2066\u200F\u061C\u05D0", false),
              u"a<U+202E>txt.exe<U+2066><U+200F><U+061C>\u05D0");
}

}  // namespace
