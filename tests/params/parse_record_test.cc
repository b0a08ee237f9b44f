// SPDX-License-Identifier: MIT
// Where each setting came from, and which tokens named no option.
#include <gtest/gtest.h>

#include "app/app_main.h"
#include "app/app_state.h"
#include "params/parse_record.h"
#include "support/fake_run.h"

namespace {

using Kind = OptionOrigin::Kind;

// Checks the record that a run keeps of its parsing: the source and raw value of each setting, the
// tokens that named no option, and facts about the file such as a quote left open. Each test
// writes a parameter file, calls prepareRun on a command line and then reads the record from the
// application state. An origin is a kind with a line number, which counts from 1 in the file and
// is 0 for the command line and for built-in values.
class SettingSourcesTest : public FakeRun {
protected:
    const ParseRecord& record() const { return appState().parser.record; }
    std::pair<Kind, int32_t> origin(Setting setting) const {
        const OptionOrigin& o = record().of(setting).origin;
        return {o.kind, o.line};
    }
};

TEST_F(SettingSourcesTest, EachSettingNamesItsSourceAndTheValueAsRead) {
    // Line 4 is a quoted value over two lines; empty lines count.
    writeParameterFile(
        "comment\n-caption=A\n\n-text=\"one\ntwo\"\n-caption=B\n-icon=error\n-timeout=100\n");
    ASSERT_TRUE(prepareRun(nullptr, u"-timeout=3000 -timeout=30sec -paramFile=AskletParam.txt"));
    const std::pair<Setting, std::pair<Kind, int32_t>> cases[] = {
        {Setting::buttonType, {Kind::builtIn, 0}},  {Setting::caption, {Kind::parameterFile, 2}},
        {Setting::text, {Kind::parameterFile, 4}},  {Setting::icon, {Kind::parameterFile, 7}},
        {Setting::timeout, {Kind::commandLine, 0}}, {Setting::paramFile, {Kind::commandLine, 0}},
        {Setting::command1, {Kind::builtIn, 0}},
    };
    for (const auto& [setting, expected] : cases) {
        EXPECT_EQ(origin(setting), expected) << static_cast<int>(setting);
    }
    // The record keeps the text as it was written, not the number read from it.
    EXPECT_EQ(record().of(Setting::timeout).value, u"30sec") << "the last token wins";
    EXPECT_EQ(record().of(Setting::caption).value, u"A") << "the first line wins";
    EXPECT_EQ(record().of(Setting::text).value, u"one\ntwo");
}

TEST_F(SettingSourcesTest, TokensThatNameNoOptionAreKeptWithTheirOrigin) {
    writeParameterFile(
        "free text, a comment\n-comand1=x\n--buttonType=YESNO\n - indented=1\n"
        "-text\n-TEXT=fine\n");
    ASSERT_TRUE(prepareRun(nullptr, u"YESNO --buttonType=YESNO -caption=ok"));
    std::vector<std::tuple<Kind, int32_t, std::u16string>> ignored;
    for (const IgnoredToken& t : record().ignoredTokens) {
        ignored.emplace_back(t.origin.kind, t.origin.line, t.token);
    }
    // The command line's tokens come first. There every unknown token is kept, even YESNO without
    // a dash, while a line of the file must have the form of an option: the indented line and the
    // bare -text are passed over.
    const std::vector<std::tuple<Kind, int32_t, std::u16string>> expected{
        {Kind::commandLine, 0, u"YESNO"},
        {Kind::commandLine, 0, u"--buttonType=YESNO"},
        {Kind::parameterFile, 2, u"-comand1=x"},
        {Kind::parameterFile, 3, u"--buttonType=YESNO"},
    };
    EXPECT_EQ(ignored, expected) << "other lines of the file are comments";
}

TEST_F(SettingSourcesTest, IgnoredTokensAreKeptCutAndCounted) {
    // This token has 1003 units and is kept only up to the limit for one token. Together with the
    // 150 below there are 151, and those beyond the limit on their number are only counted.
    std::string file = "-x=" + std::string(1000, 'y') + "\n";
    for (int i = 0; i < 150; ++i) file += "-unknown=" + std::to_string(i) + "\n";
    writeParameterFile(file);
    ASSERT_TRUE(prepareRun(nullptr, u""));
    ASSERT_EQ(record().ignoredTokens.size(), ignoredTokensKept);
    EXPECT_EQ(record().ignoredTokens[0].token.size(), ignoredTokenKept);
    EXPECT_EQ(record().ignoredTokensLeftOut, 151 - ignoredTokensKept);
}

TEST_F(SettingSourcesTest, LongLinesThatGiveNoValueAreReadForTheirFactsAlone) {
    // Each long line spans several of the reader's pieces. The value of the
    // second is not taken, as the command line gives -text=; the quote that
    // nothing closes lies far into the fourth.
    const std::string longText(300'000, 'x');
    writeParameterFile("-caption=A\n-text=" + longText + "\n" + std::string(300'000, ' ') +
                       "-x\n# " + longText + " \"open\nafter one\n\n \t\nafter two");
    ASSERT_TRUE(prepareRun(nullptr, u"-text=given"));
    EXPECT_EQ(appState().parser.parameters.text, u"given");
    EXPECT_EQ(appState().parser.parameters.caption, u"A");
    const ParameterFileFacts& facts = record().file;
    ASSERT_TRUE(facts.openQuote);
    EXPECT_EQ(facts.openQuote->line, 4);
    // The line is shown from its beginning, not from the quote, and cut to the same length as an
    // ignored token; the 2 taken off is for the number sign and the blank.
    EXPECT_EQ(facts.openQuote->lineText, u"# " + std::u16string(ignoredTokenKept - 2, u'x'));
    // Four lines follow the open quote, but the empty one and the one with only a blank and a tab
    // are not counted.
    EXPECT_EQ(facts.openQuote->linesAfter, 2u);
    // The third line begins with blanks and the fourth with a number sign, so neither has the form
    // of an option.
    EXPECT_TRUE(record().ignoredTokens.empty());
}

}  // namespace
