// SPDX-License-Identifier: MIT
// Replacing a marker in a text, as the prompt replaces the newline marker.
#include "app/replace_all.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReplaceCase {
    std::u16string source, marker, expected;
};

TEST(ReplaceAllTest, ReplacesLeftToRightAndNeverLooksIntoAReplacement) {
    const ReplaceCase cases[] = {
        {u"a\\nb", u"\\n", u"a\nb"},  {u"a\\n\\nb\\n", u"\\n", u"a\n\nb\n"},
        {u"plain", u"\\n", u"plain"}, {u"\\", u"\\n", u"\\"},
        {u"aaa", u"aa", u"\na"},      {u"x\ny\n", u"\n", u"x\ny\n"},
        {u"\n\nz", u"\n\n", u"\nz"},  {u"", u"\\n", u""},
        {u"\\N", u"\\n", u"\\N"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(replaceAll(c.source, c.marker, u"\n"), c.expected);
    }
}

TEST(ReplaceAllTest, ManyMarkersAreReplacedInLinearTime) {
    std::u16string source;
    for (int i = 0; i < 500000; ++i) source += u"\\n";
    EXPECT_EQ(replaceAll(source, u"\\n", u"\n"), std::u16string(500000, u'\n'));
}

}  // namespace
