// SPDX-License-Identifier: MIT
// Applying one token to the parameter record.
#include "params/parameter_parser.h"

#include <gtest/gtest.h>

#include "platform/types.h"

namespace {

using namespace platform;

TEST(ApplyTokenTest, EachOptionStoresItsConvertedValueAndMark) {
    ParameterParser parser;
    for (const char16_t* token :
         {u"-buttonType=yesno", u"-defaultButton=2", u"-icon=error", u"-text=T", u"-newline=|",
          u"-caption=C", u"-timeout=abc", u"-command1=one", u"-command2=two"}) {
        EXPECT_TRUE(parser.applyToken(token, true));
    }
    const Parameters& p = parser.parameters;
    EXPECT_EQ(p.buttonType, int32_t(MB_YESNO));
    EXPECT_EQ(p.defaultButton, int32_t(MB_DEFBUTTON2));
    EXPECT_EQ(p.icon, int32_t(MB_ICONERROR));
    EXPECT_EQ(p.text, u"T");
    EXPECT_EQ(p.newline, u"|");
    EXPECT_EQ(p.caption, u"C");
    EXPECT_EQ(p.timeout, 0u);
    EXPECT_EQ(p.command1, u"one");
    EXPECT_EQ(p.command2, u"two");
    EXPECT_TRUE(p.buttonTypeGiven && p.defaultButtonGiven && p.iconGiven && p.textGiven &&
                p.newlineGiven && p.captionGiven && p.timeoutGiven && p.command1Given &&
                p.command2Given);
}

TEST(ApplyTokenTest, UnknownTokensChangeNothing) {
    ParameterParser parser;
    for (const char16_t* token :
         {u"-text", u"text=Hello", u"/text=Hello", u"-textual=Hello", u"free text", u"-Caption"}) {
        EXPECT_TRUE(parser.applyToken(token, true));
    }
    const Parameters defaults;
    EXPECT_EQ(parser.parameters.text, defaults.text);
    EXPECT_EQ(parser.parameters.caption, defaults.caption);
    EXPECT_FALSE(parser.parameters.textGiven || parser.parameters.captionGiven);
}

TEST(ApplyTokenTest, GivenSettingKeepsItsValueUnlessOverridden) {
    ParameterParser parser;
    parser.applyToken(u"-buttonType=maybe", true);  // the fallback marks it given too
    parser.applyToken(u"-buttonType=YESNO", false);
    EXPECT_EQ(parser.parameters.buttonType, int32_t(MB_OK));
    parser.applyToken(u"-buttonType=YESNO", true);
    EXPECT_EQ(parser.parameters.buttonType, int32_t(MB_YESNO));

    parser.applyToken(u"-icon=", false);
    parser.applyToken(u"-icon=error", false);
    EXPECT_EQ(parser.parameters.icon, int32_t(MB_ICONQUESTION));
    EXPECT_TRUE(parser.parameters.iconGiven);
}

}  // namespace
