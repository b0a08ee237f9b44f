// The warnings about options that do not do what they look like.
#include "app/option_warnings.h"

#include <gtest/gtest.h>

#include "app/app_main.h"
#include "app/app_state.h"
#include "support/fake_run.h"

namespace {

struct WarningCase {
    const char* name;
    std::u16string commandLine;
    std::string parameterFile;
    std::vector<std::u16string> warnings;  // "FILE" stands for the file's path
};

void PrintTo(const WarningCase& c, std::ostream* out) {
    *out << c.name;
}

class OptionWarningsTest : public FakeRun, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(OptionWarningsTest, EachFactOnceWithWhereItWasRead) {
    const WarningCase& c = GetParam();
    writeParameterFile(c.parameterFile);
    prepareRun(nullptr, c.commandLine.c_str());
    const TokenList tokens = splitTokens(c.commandLine, u" ", u"\"'");
    std::vector<std::u16string> expected;
    for (std::u16string line : c.warnings) {
        if (line.starts_with(u"FILE")) line.replace(0, 4, parameterFilePath());
        expected.push_back(line);
    }
    EXPECT_EQ(optionWarnings(appState().parser, &tokens), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OptionWarningsTest,
    ::testing::Values(
        WarningCase{"None", u"-buttonType=yesno -defaultButton=2 -timeout=0",
                    "-icon=Warning\n-timeout=x\nfree text\n-command1=\"a b\"\n", {}},
        WarningCase{"ArgumentsThatAreNoOptions",
                    u"-butonType=YESNO --buttonType=YESNO YESNO YESNO",
                    "",
                    {u"command line: \"-butonType=YESNO\" is no option and is ignored; an option "
                     u"is written -name=value",
                     u"command line: \"--buttonType=YESNO\" is no option and is ignored; an "
                     u"option is written -name=value",
                     u"command line: \"YESNO\" is no option and is ignored; an option is written "
                     u"-name=value"}},
        WarningCase{"FileLinesThatLookLikeOptions", u"",
                    "comment\n\n-comand1=x\n-text\n",
                    {u"FILE:3: -comand1=x names no option and is ignored"}},
        WarningCase{"ValuesThatNameNothing",
                    u"-buttonType=maybe -icon= -defaultButton=2nd -timeout=30sec", "",
                    {u"command line: -buttonType=maybe is no button set and is read as OK (the "
                     u"sets are OK, OKCANCEL, YESNO and YESNOCANCEL)",
                     u"command line: -defaultButton=2nd is read as 2 (the preselected button is "
                     u"1, 2 or 3)",
                     u"command line: -icon= is no icon and is read as QUESTION (the icons are "
                     u"QUESTION, INFORMATION, WARNING, EXCLAMATION and ERROR)",
                     u"command line: -timeout=30sec is read as 30 ms (a timeout is a plain number "
                     u"of milliseconds, at most 4294967295)",
                     u"command line: -defaultButton=2nd preselects a button that the OK box does "
                     u"not have: a timeout answers Cancel and starts nothing"}},
        WarningCase{"TimeoutsOutOfRange", u"", "-timeout=4294967296\n",
                    {u"FILE:1: -timeout=4294967296 is read as 4294967295 ms (a timeout is a plain "
                     u"number of milliseconds, at most 4294967295)"}},
        WarningCase{"OnlyTheValueThatCounts", u"-timeout=abc -timeout=100", "-timeout=later\n",
                    {}},
        WarningCase{"PreselectedButtonBeyondTheBox", u"-buttonType=YESNO", "-defaultButton=3\n",
                    {u"FILE:1: -defaultButton=3 preselects a button that the YESNO box does not "
                     u"have: a timeout answers Cancel and starts nothing"}},
        WarningCase{"FileEndingInAQuote", u"", "-command1=\"C:\\My Prog\\x.exe\"|a b\n-command2=y'\n",
                    {u"FILE:1: -command1=C:\\My Prog\\x.exe\"|a b names a file that ends in a "
                     u"quote, which is part of its name; write the file without quotes",
                     u"FILE:2: -command2=y' names a file that ends in a quote, which is part of "
                     u"its name; write the file without quotes"}},
        WarningCase{"QuoteNeverClosed", u"-caption=Today's -timeout=-1", "",
                    {u"command line: the quote ' in -caption=Today's -timeout=-1 is never "
                     u"closed, so all the rest of the command line belongs to this option"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FakeRun, LongValueIsQuotedInPart) {
    writeParameterFile("-buttonType=" + std::string(500, 'Z') + "\n");
    prepareRun(nullptr, u"");
    const auto warnings = optionWarnings(appState().parser, nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(u"-buttonType=" + std::u16string(80, u'Z') + u"... is no button"),
              std::u16string::npos);
}

}  // namespace
