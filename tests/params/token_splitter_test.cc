// SPDX-License-Identifier: MIT
#include "params/token_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct SplitCase {
    std::u16string input;
    TokenList expected;
};

struct Streamed {
    std::u16string text;
    size_t delimitersBefore;
    bool quoteOpen;
    bool operator==(const Streamed&) const = default;
};

// The tokens of `input` fed to a stream in pieces of `piece` units.
std::vector<Streamed> streamed(std::u16string_view input, size_t piece,
                               std::u16string_view delimiters, std::u16string_view quotes) {
    std::vector<Streamed> tokens;
    TokenStream stream(delimiters, quotes, [&](StreamedToken& token) {
        tokens.push_back({std::u16string(token.text), token.delimitersBefore, token.quoteOpen});
        // A taker may take a gathered token's storage.
        if (token.gathered) std::u16string taken = std::move(*token.gathered);
    });
    for (size_t at = 0; at < input.size(); at += piece) {
        stream.feed(input.substr(at, piece), input.size() - std::min(input.size(), at + piece));
    }
    stream.finish();
    return tokens;
}

void expectSplits(std::u16string_view delimiters, std::u16string_view quotes,
                  const std::vector<SplitCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(splitTokens(c.input, delimiters, quotes), c.expected)
            << "input: " << std::string(c.input.begin(), c.input.end());
        // Fed in pieces, the same tokens, each with the delimiters before it.
        const std::vector<Streamed> whole =
            streamed(c.input, c.input.size() + 1, delimiters, quotes);
        ASSERT_EQ(whole.size(), c.expected.size());
        for (size_t piece = 1; piece <= 3; ++piece) {
            EXPECT_EQ(streamed(c.input, piece, delimiters, quotes), whole)
                << "pieces of " << piece
                << ", input: " << std::string(c.input.begin(), c.input.end());
        }
    }
}

TEST(TokenSplitterTest, StreamCountsTheDelimitersBeforeEachTokenAndTellsAnOpenQuote) {
    const std::u16string input = u"\n-a=\"1\n2\"\n\n-b\nfree \" x\ny";
    const std::vector<Streamed> expected = {
        {u"-a=\"1\n2\"", 1, false}, {u"-b", 4, false}, {u"free \" x\ny", 5, true}};
    for (size_t piece = 1; piece <= input.size(); ++piece) {
        EXPECT_EQ(streamed(input, piece, u"\n", u"\""), expected) << "pieces of " << piece;
    }
}

TEST(TokenSplitterTest, StreamKeepsOnlyTheStartOfATokenThatIsNotWantedWhole) {
    // Two tokens of a million units each, fed in pieces: the one wanted
    // whole is handed over whole, the other as its start, and its storage
    // never holds more than that.
    const std::u16string rest(1'000'000, u'x');
    const std::u16string input = u"keep" + rest + u"\ndrop" + rest + u"\n";
    std::vector<std::u16string> asked;
    std::vector<std::pair<std::u16string, bool>> handed;
    size_t largestStorage = 0;
    TokenStream stream(
        u"\n", u"\"",
        [&](StreamedToken& token) {
            handed.emplace_back(token.text, token.cut);
            if (token.cut) largestStorage = std::max(largestStorage, token.gathered->capacity());
        },
        [&](std::u16string_view start) {
            asked.emplace_back(start);
            return start.starts_with(u"keep");
        },
        8);
    for (size_t at = 0; at < input.size(); at += 4096) stream.feed(input.substr(at, 4096));
    stream.finish();
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"keepxxxx", u"dropxxxx"}));
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0], std::make_pair(u"keep" + rest, false));
    EXPECT_EQ(handed[1], std::make_pair(std::u16string(u"dropxxxx"), true));
    EXPECT_LT(largestStorage, 4096u);
}

TEST(TokenSplitterTest, CommandLineSplitsAtBlanksKeepingQuotedStretches) {
    expectSplits(u" ", u"\"'",
                 {
                     {u"", {}},
                     {u"    ", {}},
                     {u"  a   b ", {u"a", u"b"}},
                     {u"-text='a b' -icon=ERROR", {u"-text='a b'", u"-icon=ERROR"}},
                     {u"-text=\"a b\" x", {u"-text=\"a b\"", u"x"}},
                     {u"x'a b'y z", {u"x'a b'y", u"z"}},
                     {u"'a b''c d' e", {u"'a b''c d'", u"e"}},
                     {u"a'' b", {u"a''", u"b"}},
                     {u"'a \"b' c", {u"'a \"b'", u"c"}},
                     {u"\"a 'b\" c", {u"\"a 'b\"", u"c"}},
                     {u"a 'b c  ", {u"a", u"'b c  "}},
                     {u"a b'", {u"a", u"b'"}},
                     {u"\t-a\t", {u"\t-a\t"}},
                 });
}

TEST(TokenSplitterTest, ParameterFileSplitsAtLineFeedsAndJoinsDoubleQuotedLines) {
    expectSplits(u"\n", u"\"",
                 {
                     {u"\n\n-a=1\n\n\n-b=2\n", {u"-a=1", u"-b=2"}},
                     {u"-a=1\r\n-b=2\r\n", {u"-a=1\r", u"-b=2\r"}},
                     {u"   \n-a", {u"   ", u"-a"}},
                     {u"-text=\"one\ntwo\"\n-b", {u"-text=\"one\ntwo\"", u"-b"}},
                     {u"-text='one\ntwo'", {u"-text='one", u"two'"}},
                     {u"free \" text\n-a=1\n-b=2", {u"free \" text\n-a=1\n-b=2"}},
                 });
}

TEST(TokenSplitterTest, PathSplitsAtBackslashes) {
    expectSplits(u"\\", u"\"",
                 {
                     {u"\\Windows\\app.exe", {u"Windows", u"app.exe"}},
                     {u"app.exe", {u"app.exe"}},
                     {u"\\\\server\\share\\\\a b.exe", {u"server", u"share", u"a b.exe"}},
                 });
}

TEST(TokenSplitterTest, CharacterInBothSetsActsAsDelimiter) {
    expectSplits(u"|", u"|'",
                 {
                     {u"a|b", {u"a", u"b"}},
                     {u"'a|b'|c", {u"'a|b'", u"c"}},
                 });
}

}  // namespace

namespace {

// Each search resumes where the last one ended: a quadratic splitter would
// not finish this within the test's time limit.
TEST(TokenSplitterTest, MillionLinesWithoutQuotesSplitInLinearTime) {
    std::u16string text;
    for (int i = 0; i < 1000000; ++i) text += u"-text=x\n";
    EXPECT_EQ(splitTokens(text, u"\n", u"\"").size(), 1000000u);
    std::u16string quoted;
    for (int i = 0; i < 200000; ++i) quoted += u"'a''b'";
    EXPECT_EQ(splitTokens(quoted, u" ", u"\"'").size(), 1u);
}

}  // namespace
