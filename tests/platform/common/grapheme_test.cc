// Cuts of a text between what is seen as its characters.
#include "platform/common/grapheme.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

struct Cut {
    const char* name;
    std::u16string text;
    size_t position;
    size_t cut;
};

class GraphemeCutTest : public testing::TestWithParam<Cut> {};

TEST_P(GraphemeCutTest, CutsOnlyBetweenClusters) {
    EXPECT_EQ(platform::graphemeCut(GetParam().text, GetParam().position), GetParam().cut);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GraphemeCutTest,
    testing::Values(
        Cut{"plain", u"abc", 2, 2},
        Cut{"ends", u"abc", 0, 0},
        Cut{"beyond the end", u"abc", 9, 3},
        Cut{"e and four marks, cut after two", u"xe\u0301\u0302\u0303\u0304y", 4, 1},
        Cut{"after the marks", u"xe\u0301\u0302\u0303\u0304y", 6, 6},
        Cut{"surrogate pair", u"a\U0001F600b", 2, 1},
        Cut{"emoji and skin tone", u"a\U0001F44D\U0001F3FDb", 3, 1},
        Cut{"emoji joined by ZWJ", u"a\U0001F469\u200D\U0001F4BBb", 4, 1},
        Cut{"dakuten of a kana", u"か\u3099き", 1, 0},
        Cut{"variation selector", u"a\u2764\uFE0Fb", 2, 1},
        Cut{"Devanagari vowel sign", u"क\u093Fख", 1, 0},
        Cut{"Hangul jamo", u"\u1100\u1161\u11A8a", 2, 0},
        Cut{"Hangul syllable and final", u"\uAC00\u11A8a", 1, 0},
        Cut{"CR LF", u"a\r\nb", 2, 1},
        Cut{"second of two flags", u"\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8", 4, 4},
        Cut{"inside a flag", u"\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8", 6, 4},
        Cut{"line feed before a mark", u"a\n\u0301", 2, 2}),
    [](const testing::TestParamInfo<Cut>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
        return name;
    });

}  // namespace
