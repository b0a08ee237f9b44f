// SPDX-License-Identifier: MIT
#include "params/option_grammar.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/types.h"

namespace {

using namespace platform;

TEST(OptionGrammarTest, MatchOptionUnquotesOnlyWhatTheUserQuoted) {
    struct Case {
        std::u16string token;
        bool matches;
        std::u16string value;
    };
    const Case cases[] = {
        {u"-text=Hello", true, u"Hello"},
        {u"-TEXT=Hello", true, u"Hello"},
        {u"-text=", true, u""},
        {u"-text='a b'", true, u"a b"},
        {u"-text=\"a b\"", true, u"a b"},
        {u"-text='abc", true, u"abc"},
        {u"-text='abc'de", true, u"abc'de"},
        {u"-text='abc\"", true, u"abc\""},
        {u"-text=\"abc'", true, u"abc'"},
        {u"-text='", true, u""},
        {u"-text=''", true, u""},
        {u"-text=\"\"", true, u""},
        {u"-text=a'b'", true, u"a'b'"},
        {u"-text= 'a' ", true, u" 'a' "},
        {u"-text=C:\\a\\n", true, u"C:\\a\\n"},
        {u"-text", false, u"unchanged"},
        {u"text=Hello", false, u"unchanged"},
        {u"/text=Hello", false, u"unchanged"},
        {u"-textual=Hello", false, u"unchanged"},
        {u" -text=Hello", false, u"unchanged"},
        {u"-tex", false, u"unchanged"},
    };
    for (const auto& c : cases) {
        std::u16string_view value = u"unchanged";
        EXPECT_EQ(matchOption(c.token, u"-text=", value), c.matches)
            << std::string(c.token.begin(), c.token.end());
        EXPECT_EQ(value, c.value) << std::string(c.token.begin(), c.token.end());
    }
}

TEST(OptionGrammarTest, DecimalReadingFollowsWcstoul) {
    const std::pair<std::u16string, uint32_t> cases[] = {
        {u"3000", 3000},
        {u"0", 0},
        {u"", 0},
        {u"abc", 0},
        {u"  \t42", 42},
        {u"+7", 7},
        {u"-1", 4294967295u},
        {u"-2", 4294967294u},
        {u"12ab", 12},
        {u"4294967295", 4294967295u},
        {u"4294967296", 4294967295u},
        {u"99999999999999999999", 4294967295u},
        {u"-99999999999", 4294967295u},
        {u"- 1", 0},
        {u"+-1", 0},
        {u"００１", 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parseDecimal(text), expected) << std::string(text.begin(), text.end());
    }
}

TEST(OptionGrammarTest, ConvertersFallBackForUnknownValues) {
    EXPECT_EQ(parseButtonType(u"OK"), int32_t(MB_OK));
    EXPECT_EQ(parseButtonType(u"okcancel"), int32_t(MB_OKCANCEL));
    EXPECT_EQ(parseButtonType(u"YesNo"), int32_t(MB_YESNO));
    EXPECT_EQ(parseButtonType(u"YESNOCANCEL"), int32_t(MB_YESNOCANCEL));
    EXPECT_EQ(parseButtonType(u"maybe"), int32_t(MB_OK));
    EXPECT_EQ(parseButtonType(u"YESNO "), int32_t(MB_OK));
    EXPECT_EQ(parseButtonType(u""), int32_t(MB_OK));

    EXPECT_EQ(parseIcon(u"exclamation"), int32_t(MB_ICONEXCLAMATION));
    EXPECT_EQ(parseIcon(u"Warning"), int32_t(MB_ICONWARNING));
    EXPECT_EQ(parseIcon(u"INFORMATION"), int32_t(MB_ICONINFORMATION));
    EXPECT_EQ(parseIcon(u"question"), int32_t(MB_ICONQUESTION));
    EXPECT_EQ(parseIcon(u"error"), int32_t(MB_ICONERROR));
    EXPECT_EQ(parseIcon(u""), int32_t(MB_ICONQUESTION));
    EXPECT_EQ(parseIcon(u"none"), int32_t(MB_ICONQUESTION));

    const std::pair<std::u16string, UINT> buttons[] = {
        {u"1", MB_DEFBUTTON1}, {u"2", MB_DEFBUTTON2},           {u"3", MB_DEFBUTTON3},
        {u"0", MB_DEFBUTTON1}, {u"4", MB_DEFBUTTON1},           {u"2nd", MB_DEFBUTTON2},
        {u"", MB_DEFBUTTON1},  {u"-4294967294", MB_DEFBUTTON2},
    };
    for (const auto& [value, expected] : buttons) {
        EXPECT_EQ(parseDefaultButton(value), int32_t(expected));
    }
}

TEST(OptionGrammarTest, CaseIsFoldedInAsciiAlone) {
    EXPECT_TRUE(equalsNoCase(u"OKCancel", u"okcANCEL"));
    EXPECT_FALSE(equalsNoCase(u"ÄÖÜ", u"äöü")) << "as Windows compares in the C locale";
    EXPECT_FALSE(equalsNoCase(u"ΣΑΣ", u"σασ"));
    EXPECT_FALSE(equalsNoCase(u"ＯＫ", u"ｏｋ"));
    EXPECT_FALSE(equalsNoCase(u"@[`{", u"`{@["));
    EXPECT_FALSE(equalsNoCase(u"OK", u"OK "));
    EXPECT_FALSE(equalsNoCase(u"ab", u"a"));
    EXPECT_TRUE(startsWithNoCase(u"-CAPTION=x", u"-caption=", 9));
    EXPECT_FALSE(startsWithNoCase(u"-capt", u"-caption=", 9));
}

TEST(OptionGrammarTest, ComparisonsEndAtTheFirstNulOfEachSide) {
    using namespace std::string_view_literals;
    const struct {
        std::u16string_view a, b;
        bool equal;
    } equals[] = {
        {u"YESNO\0x"sv, u"yesno", true},  {u"YESNO", u"yesno\0x"sv, true},
        {u"a\0b"sv, u"A\0c"sv, true},     {u"\0a"sv, u"", true},
        {u"YESNO\0"sv, u"YESNO ", false}, {u"ab", u"a\0b"sv, false},
    };
    for (const auto& c : equals) {
        EXPECT_EQ(equalsNoCase(c.a, c.b), c.equal)
            << std::string(c.a.begin(), c.a.end()) << " / " << std::string(c.b.begin(), c.b.end());
    }
    const struct {
        std::u16string_view text, prefix;
        size_t count;
        bool matches;
    } prefixes[] = {
        {u"-TEXT=a\0b"sv, u"-text=", 6, true},
        {u"-te\0xt="sv, u"-text=", 6, false},
        {u"-text", u"-text=", 6, false},
        {u"ab", u"AB", 5, true},  // both end within the count, at the same place
        {u"ab\0x"sv, u"AB\0y"sv, 4, true},
        {u"ab", u"abc", 5, false},
        {u"abc", u"ab\0"sv, 3, false},
        {u"abc", u"abd", 2, true},
    };
    for (const auto& c : prefixes) {
        EXPECT_EQ(startsWithNoCase(c.text, c.prefix, c.count), c.matches)
            << std::string(c.text.begin(), c.text.end()) << " / "
            << std::string(c.prefix.begin(), c.prefix.end()) << " / " << c.count;
    }
    EXPECT_EQ(parseButtonType(u"YESNO\0x"sv), int32_t(MB_YESNO));
    EXPECT_EQ(parseIcon(u"error\0warning"sv), int32_t(MB_ICONERROR));
}

TEST(LooksLikeOptionTest, DashNameEquals) {
    for (std::u16string_view yes : {u"-comand1=x", u"--buttonType=", u"-a_b-c=", u"-x="}) {
        EXPECT_TRUE(looksLikeOption(yes)) << std::string(yes.begin(), yes.end());
    }
    for (std::u16string_view no :
         {u"-=", u"- x=1", u"-text", u"text=1", u" -x=1", u"-a.b=1", u""}) {
        EXPECT_FALSE(looksLikeOption(no)) << std::string(no.begin(), no.end());
    }
}

}  // namespace
