// SPDX-License-Identifier: MIT
// Cuts of a text between what is seen as its characters.
#include "platform/common/grapheme.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks that graphemeCut moves a wanted position back to where no cluster is split, and holds a
// position past the end to the text's length. A table of named cases feeds one parameterized test;
// a second test rebuilds texts from the Unicode break file and asks about each marked place.
// Positions and cuts count UTF-16 units, not characters: in the "surrogate pair" case position 2
// falls between the two halves of the emoji, so the cut is 1.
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
    testing::Values(Cut{"plain", u"abc", 2, 2}, Cut{"ends", u"abc", 0, 0},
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
                    Cut{"line feed before a mark", u"a\n\u0301", 2, 2},
                    Cut{"Thai spacing mark", u"\u0E01\u0E33", 1, 0},
                    Cut{"Sinhala vowel sign", u"\u0D9A\u0DD9", 1, 0},
                    Cut{"ZWJ sequence ending in a square", u"a\U0001F408\u200D\u2B1B", 4, 1},
                    Cut{"joiner after no emoji", u"a\u200D\u2B1B", 2, 2}),
    [](const testing::TestParamInfo<Cut>& info) {
        // gtest accepts only letters, digits and underscores in these names, so "CR LF" becomes
        // "CR_LF". Names must still differ after that change.
        std::string name;
        for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
        return name;
    });

// Every case of the Unicode Character Database's own test: "÷" marks where a
// text may be cut between two characters, "×" where it may not.
TEST(GraphemeBreakTest, EveryCaseOfTheDatabasesTestHolds) {
    std::ifstream cases(ASKLET_UNICODE_DATA "/auxiliary/GraphemeBreakTest.txt");
    ASSERT_TRUE(cases) << "install unicode-data";
    size_t checked = 0;
    for (std::string line; std::getline(cases, line);) {
        // Without a '#', find gives npos and substr keeps the whole line. A line that was only a
        // comment is blank after this and is not counted as a case.
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        std::istringstream words(line);
        std::u16string text;
        std::vector<std::pair<size_t, bool>> places;  // (position, may be cut)
        for (std::string word; words >> word;) {
            if (word == "÷" || word == "×") {
                // The length of the text so far is the mark's position, already in UTF-16 units as
                // graphemeCut expects.
                places.emplace_back(text.size(), word == "÷");
                continue;
            }
            const auto c = static_cast<char32_t>(std::stoul(word, nullptr, 16));
            if (c >= 0x10000) {
                // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give 0xD83D and its low
                // ten bits, 0x200, give 0xDE00.
                text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                text += static_cast<char16_t>(c);
            }
        }
        for (const auto& [position, mayCut] : places) {
            // A cut is allowed exactly where graphemeCut leaves the position unmoved.
            EXPECT_EQ(platform::graphemeCut(text, position) == position, mayCut)
                << "at " << position << " of: " << line;
        }
        ++checked;
    }
    // A file that opens but holds few or no cases would otherwise pass with almost nothing tested.
    EXPECT_GT(checked, 500u);
}

}  // namespace
