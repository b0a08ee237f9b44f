// SPDX-License-Identifier: MIT
// A command's parameters cut into words as the shell quotes them, with no
// other syntax.
#include "platform/posix/sh_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// Checks that splitShellWords cuts a text into words by the shell's quoting rules and keeps other
// shell syntax as plain characters. It returns true with the words, or false with a failure text
// when a quote or backslash is left unfinished. An optional last argument reports the first word
// that a shell would have expanded.
TEST(ShellWordsTest, QuotesAndBackslashesAreTheOnlySyntax) {
    const struct {
        const char* text;
        Words words;
    } cases[] = {
        {"a#b c #d e", {"a#b", "c", "#d", "e"}},  // no comments
        {"Backup #3 done", {"Backup", "#3", "done"}},
        {" \t a \n b  ", {"a", "b"}},
        {"'a b' \"c d\" e\\ f", {"a b", "c d", "e f"}},
        {"'' \"\" x", {"", "", "x"}},  // empty quotes are empty words
        {"a'b'\"c\"d", {"abcd"}},      // quoted pieces join their word
        {"'$HOME \\n \"' \"\\$ \\` \\\" \\\\ \\n\"", {"$HOME \\n \"", "$ ` \" \\ \\n"}},
        {"\\'a \\\"b \\\\c \\#d", {"'a", "\"b", "\\c", "#d"}},
        {"a\\\nb \"c\\\nd\"", {"ab", "cd"}},  // a backslash joins lines
        {"$(x) `y` ; && | * ~ > <", {"$(x)", "`y`", ";", "&&", "|", "*", "~", ">", "<"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        Words words;
        std::string failure;
        EXPECT_TRUE(platform::splitShellWords(c.text, words, failure)) << c.text;
        EXPECT_EQ(words, c.words) << c.text;
    }
}

TEST(ShellWordsTest, QuoteLeftOpenOrTrailingBackslashIsRefused) {
    // In the third text the backslash escapes the second double quote, so the first one is never
    // closed.
    for (const char* text : {"a 'b c", "a \"b c", "a \"b\\\"", "a b\\"}) {
        Words words;
        std::string failure;
        EXPECT_FALSE(platform::splitShellWords(text, words, failure)) << text;
        EXPECT_FALSE(failure.empty()) << text;
    }
}

}  // namespace

namespace {

// Quoting decides what counts: a dollar sign still expands inside double quotes, but "*" and "?"
// do not. A tilde counts only at the start of a word, and a dollar sign with no name after it, as
// in "5$", not at all. The word is reported without its quotes, and when nothing would expand the
// character is 0 and the word empty.
TEST(ShellWordsTest, TheFirstWordAShellWouldHaveExpandedIsNamed) {
    const struct {
        const char* text;
        char character;
        const char* word;
    } cases[] = {
        {"-l ~/x", '~', "~/x"},
        {"a $HOME/x", '$', "$HOME/x"},
        {"\"${X}y\" *.txt", '$', "${X}y"},
        {"'*' \"?\" *.txt", '*', "*.txt"},
        {"file?.txt ~", '?', "file?.txt"},
        {"'~/x' a~b \\* \\$HOME '$X' $ 5$ \"a*\"", 0, ""},
    };
    for (const auto& c : cases) {
        Words words;
        std::string failure;
        platform::UnexpandedWord unexpanded;
        EXPECT_TRUE(platform::splitShellWords(c.text, words, failure, &unexpanded)) << c.text;
        EXPECT_EQ(unexpanded.character, c.character) << c.text;
        EXPECT_EQ(unexpanded.word, c.word) << c.text;
    }
}

}  // namespace
