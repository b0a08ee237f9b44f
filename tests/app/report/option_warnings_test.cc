// SPDX-License-Identifier: MIT
// The warnings about options that do not do what they look like.
#include "app/report/option_warnings.h"

#include <gtest/gtest.h>

#include "app/app_main.h"
#include "app/app_state.h"
#include "support/fake_run.h"

namespace {

using namespace std::string_literals;

// Checks optionWarnings against a table of whole situations: a command line, the bytes of a
// parameter file and the exact list of warnings they must give. For each row the test writes the
// file, lets prepareRun parse both sources into appState().parser, splits the command line again
// into tokens and passes parser and tokens to optionWarnings. Here the place is part of the text,
// as "command line:", "FILE:" or "FILE:3:". Two further tests outside the table cover the limits
// on the length of the list and of a quoted value.
struct WarningCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits, as GoogleTest demands.
    const char* name;
    // Reaches prepareRun through c_str() and so ends at its first NUL there, while splitTokens
    // gets the whole string; a NUL in a row would make the two disagree.
    std::u16string commandLine;
    // Raw bytes, so that a row can hold byte-order marks, UTF-16 or NULs. A literal with a NUL
    // inside needs the s suffix, or the string ends at the first NUL. An octal digit directly
    // after \0 would be taken into the escape and change the bytes.
    std::string parameterFile;
    std::vector<std::u16string> warnings;  // "FILE" stands for the file's path
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the struct as a dump of its bytes, which tells nothing about the row.
void PrintTo(const WarningCase& c, std::ostream* out) {
    *out << c.name;
}

// FakeRun is already a test fixture, so only WithParamInterface is added; TestWithParam would
// bring in a second testing::Test base.
class OptionWarningsTest : public FakeRun, public ::testing::WithParamInterface<WarningCase> {};

// Repeated facts are told once: YESNO given twice as an argument yields one warning. Line numbers
// count blank lines, so -comand1=x after a comment and a blank line is FILE:3, while -text without
// an = passes as a comment. Of several values for a setting only the one that counts is judged:
// with -timeout=abc -timeout=100 and a file saying later, the first wins over abc and nothing is
// said.
TEST_P(OptionWarningsTest, EachFactOnceWithWhereItWasRead) {
    const WarningCase& c = GetParam();
    writeParameterFile(c.parameterFile);
    prepareRun(nullptr, c.commandLine.c_str());
    // A blank inside quotes does not split, so "-text=Back up now?" is one argument and gives one
    // warning. An unclosed quote runs to the end: in -caption=Today's -timeout=-1 the apostrophe
    // takes the timeout with it, so the expected warning is about the quote and none is about -1.
    const TokenList tokens = splitTokens(c.commandLine, u" ", u"\"'");
    std::vector<std::u16string> expected;
    // Copied and not referenced, because the place holder is replaced in the line while the table
    // itself is const.
    for (std::u16string line : c.warnings) {
        // The rows are built when the tests are registered, before a fixture exists, so the path
        // is put in only here. The four characters of FILE are replaced and what follows stays,
        // which serves both "FILE:" for the whole file and "FILE:2:" for a line.
        if (line.starts_with(u"FILE")) line.replace(0, 4, parameterFilePath());
        expected.push_back(line);
    }
    // Comparing whole lists also catches a warning too many or out of order. Arguments come first
    // in the order given, then facts about the whole file, then its lines: -timeout=x, -bogus and
    // -icon=nope precede FILE:1, and "no line of the file is an option" precedes FILE:3.
    EXPECT_EQ(optionWarnings(appState().parser, &tokens), expected);
}

// Numbers are read as far as they go: 30sec is 30, x is 0, and 4294967296 is held at 4294967295. A
// button is measured against the box in force, so 2nd, read as 2, is beyond the one-button OK box
// and warns twice, while 2 with YESNO is fine. The count of lines lost to an open quote leaves out
// blank ones: -text=lost, a blank line and -timeout=1 make 2. A quoted value shows 80 characters,
// so x| is followed by 78 letters a. The lambda at the end names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OptionWarningsTest,
    ::testing::Values(
        WarningCase{"None",
                    u"-buttonType=yesno -defaultButton=2 -timeout=0",
                    "-icon=Warning\n-timeout=x\nfree text\n-command1=\"a b\"\n",
                    {}},
        WarningCase{"ArgumentsThatAreNoOptions",
                    u"-butonType=YESNO --buttonType=YESNO YESNO YESNO",
                    "",
                    {u"command line: \"-butonType=YESNO\" is no option and is ignored; an option "
                     u"is written -name=value",
                     u"command line: \"--buttonType=YESNO\" is no option and is ignored; an "
                     u"option is written -name=value",
                     u"command line: \"YESNO\" is no option and is ignored; an option is written "
                     u"-name=value"}},
        WarningCase{"FileLinesThatLookLikeOptions",
                    u"",
                    "comment\n\n-comand1=x\n-text\n",
                    {u"FILE: no line of the file is an option, so every setting comes from the "
                     u"command line or its default",
                     u"FILE:3: -comand1=x names no option and is ignored"}},
        WarningCase{"ValuesThatNameNothing",
                    u"-buttonType=maybe -icon= -defaultButton=2nd -timeout=30sec",
                    "",
                    {u"command line: -buttonType=maybe is no button set and is read as OK (the "
                     u"sets are OK, OKCANCEL, YESNO and YESNOCANCEL)",
                     u"command line: -icon= is no icon and is read as QUESTION (the icons are "
                     u"QUESTION, INFORMATION, WARNING, EXCLAMATION and ERROR)",
                     u"command line: -defaultButton=2nd is read as 2 (the preselected button is "
                     u"1, 2 or 3)",
                     u"command line: -defaultButton=2nd preselects a button that the OK box does "
                     u"not have: a timeout answers Cancel and starts nothing",
                     u"command line: -timeout=30sec is read as 30 ms (a timeout is a plain number "
                     u"of milliseconds, at most 4294967295)"}},
        WarningCase{"TimeoutsOutOfRange",
                    u"",
                    "-timeout=4294967296\n",
                    {u"FILE:1: -timeout=4294967296 is read as 4294967295 ms (a timeout is a plain "
                     u"number of milliseconds, at most 4294967295)"}},
        WarningCase{"OnlyTheValueThatCounts", u"-timeout=abc -timeout=100", "-timeout=later\n", {}},
        WarningCase{"PreselectedButtonBeyondTheBox",
                    u"-buttonType=YESNO",
                    "-defaultButton=3\n",
                    {u"FILE:1: -defaultButton=3 preselects a button that the YESNO box does not "
                     u"have: a timeout answers Cancel and starts nothing"}},
        WarningCase{"FileEndingInAQuote",
                    u"",
                    "-command1=\"C:\\My Prog\\x.exe\"|a b\n-command2=y'\n",
                    {u"FILE:1: -command1=C:\\My Prog\\x.exe\"|a b names a file that ends in a "
                     u"quote, which is part of its name; write the file without quotes",
                     u"FILE:2: -command2=y' names a file that ends in a quote, which is part of "
                     u"its name; write the file without quotes"}},
        WarningCase{"QuoteNeverClosed",
                    u"-caption=Today's -timeout=-1",
                    "",
                    {u"command line: the quote ' in -caption=Today's -timeout=-1 is never "
                     u"closed, so all the rest of the command line belongs to this option"}},
        WarningCase{"DoubleQuoteNeverClosedInTheFile",
                    u"",
                    "-caption=A\nA comment with a \"quote\n-text=lost\n\n-timeout=1\n",
                    {u"FILE:2: the double quote in A comment with a \"quote is never closed, so "
                     u"the rest of the file (2 more lines) belongs to this line and no option in "
                     u"it is read"}},
        WarningCase{"DoubleQuoteNeverClosedBeforeOneMoreLine",
                    u"",
                    "-caption=A\nA comment with a \"quote\n-text=lost\n",
                    {u"FILE:2: the double quote in A comment with a \"quote is never closed, so "
                     u"the rest of the file (1 more line) belongs to this line and no option in "
                     u"it is read"}},
        WarningCase{"DoubleQuoteNeverClosedOnTheLastLine",
                    u"",
                    "-caption=A\n-text=He said \"hi\n",
                    {u"FILE:2: the double quote in -text=He said \"hi is never closed; a line "
                     u"added after it would belong to this line"}},
        WarningCase{"LinesThatWouldBeOptionsButForASlip",
                    u"",
                    "  -caption=X\n\t-text=Y\n-text = Z\n- TIMEOUT=1\n\"-caption=Q\"\n"
                    "-paramFile=other.txt\nplain comment\n\"quoted comment\"\n - not = option\n"
                    "-icon=ERROR\n",
                    {u"FILE:1:   -caption=X is no option, since an option begins its line or "
                     u"argument; without the blanks before it, it would set -caption=X",
                     u"FILE:2: \t-text=Y is no option, since an option begins its line or "
                     u"argument; without the blanks before it, it would set -text=Y",
                     u"FILE:3: -text = Z is no option, since an option's name and its = have no "
                     u"blanks around them; written -text=Z, it would be read",
                     u"FILE:4: - TIMEOUT=1 is no option, since an option's name and its = have no "
                     u"blanks around them; written -timeout=1, it would be read",
                     u"FILE:5: \"-caption=Q\" is no option, since it begins with a quote; written "
                     u"-caption=Q, it would be read",
                     u"FILE:6: -paramFile=other.txt is ignored: only the command line chooses the "
                     u"parameter file"}},
        WarningCase{"LinesAWordProcessorMadeIntoComments",
                    u"\u2013timeout=1",
                    "\u2013buttonType=YESNO\n\u2014text=Y\n\u2212icon=ERROR\n"
                    "\uFF0Dcaption=C\n\u201C-command1=ls\u201D\n\u2018-command2=ls -l\u2019\n"
                    "\u2013 a list item\n\u201CA quote.\u201D\n",
                    {u"command line: \"\u2013timeout=1\" is no option, since it begins with an "
                     u"en dash (U+2013), not the hyphen-minus -; written -timeout=1, it would be "
                     u"read",
                     u"FILE: no line of the file is an option, so every setting comes from the "
                     u"command line or its default",
                     u"FILE:1: \u2013buttonType=YESNO is no option, since it begins with an en "
                     u"dash (U+2013), not the hyphen-minus -; written -buttonType=YESNO, it would "
                     u"be read",
                     u"FILE:2: \u2014text=Y is no option, since it begins with an em dash "
                     u"(U+2014), not the hyphen-minus -; written -text=Y, it would be read",
                     u"FILE:3: \u2212icon=ERROR is no option, since it begins with a minus sign "
                     u"(U+2212), not the hyphen-minus -; written -icon=ERROR, it would be read",
                     u"FILE:4: \uFF0Dcaption=C is no option, since it begins with a fullwidth "
                     u"hyphen-minus (U+FF0D), not the hyphen-minus -; written -caption=C, it "
                     u"would be read",
                     u"FILE:5: \u201C-command1=ls\u201D is no option, since it begins with a "
                     u"quote; written -command1=ls, it would be read",
                     u"FILE:6: \u2018-command2=ls -l\u2019 is no option, since it begins with a "
                     u"quote; written -command2=ls -l, it would be read"}},
        WarningCase{"QuotedArgument",
                    u"\"-text=Back up now?\" -timeout=0",
                    "-caption=A\n",
                    {u"command line: \"-text=Back up now?\" is no option, since it begins with a "
                     u"quote; written -text=\"Back up now?\", it would be read"}},
        WarningCase{"CommandsThatCannotStartAsWritten",
                    u"-command1=|-a",
                    "-command2=x|a\0b\n"s,
                    {u"command line: -command1=|-a has no file before its |, so nothing starts",
                     u"FILE:1: -command2=x|a^@b holds a NUL character, where the command is cut: "
                     u"only x|a is used"}},
        WarningCase{"CarriageReturnLeftAtTheEnd",
                    u"",
                    "-text=a\r\r\n-caption=b\r\n",
                    {u"FILE:1: -text=a^M ends in a carriage return (^M), which is part of the "
                     u"value; end the line with a single line end"}},
        WarningCase{"ValuesLongerThanTheRecordKeepsOfThem",
                    u"",
                    "-command2=x|" + std::string(70'000, 'a') + "\0b\n"s +
                        "-caption=" + std::string(70'000, 'c') +
                        "\r\r\n-timeout=" + std::string(70'000, '0') + "5\n",
                    {u"FILE:1: -command2=x|" + std::u16string(78, u'a') +
                         u"... holds a NUL character, where the command is cut: only x|" +
                         std::u16string(78, u'a') + u"... is used",
                     u"FILE:2: -caption=" + std::u16string(80, u'c') +
                         u"... ends in a carriage return (^M), which is part of the value; end "
                         u"the line with a single line end",
                     u"FILE:3: -timeout=" + std::u16string(80, u'0') +
                         u"... is read as 5 ms (a timeout is a plain number of milliseconds, at "
                         u"most 4294967295)"}},
        WarningCase{"InTheOrderOfArgumentsThenLines",
                    u"-timeout=x -bogus -icon=nope",
                    "-comand1=y\n-buttonType=no\n",
                    {u"command line: -timeout=x is read as 0 ms (a timeout is a plain number of "
                     u"milliseconds, at most 4294967295)",
                     u"command line: \"-bogus\" is no option and is ignored; an option is written "
                     u"-name=value",
                     u"command line: -icon=nope is no icon and is read as QUESTION (the icons are "
                     u"QUESTION, INFORMATION, WARNING, EXCLAMATION and ERROR)",
                     u"FILE:1: -comand1=y names no option and is ignored",
                     u"FILE:2: -buttonType=no is no button set and is read as OK (the sets are "
                     u"OK, OKCANCEL, YESNO and YESNOCANCEL)"}},
        WarningCase{"HiddenCharactersShown",
                    u"-bogus=\u202Eexe.pdf -caption=\u200Fx\u061C",
                    "",
                    {u"command line: \"-bogus=<U+202E>exe.pdf\" is no option and is ignored; an "
                     u"option is written -name=value"}},
        WarningCase{"FileOfCommentsAlone",
                    u"",
                    "just words\n\nmore words\n",
                    {u"FILE: no line of the file is an option, so every setting comes from the "
                     u"command line or its default"}},
        WarningCase{"Utf16WithoutAMark",
                    u"",
                    "-\0t\0e\0x\0t\0=\0a\0\n\0"s,
                    {u"FILE: the file looks like UTF-16 without a byte-order mark (a NUL in every "
                     u"other byte) and was read as UTF-8, so its options are lost; save it as "
                     u"UTF-8, or as UTF-16 with a byte-order mark",
                     u"FILE: no line of the file is an option, so every setting comes from the "
                     u"command line or its default"}},
        WarningCase{"Utf32Mark",
                    u"",
                    "\xFF\xFE\0\0-\0\0\0x\0\0\0=\0\0\0\n\0\0\0"s,
                    {u"FILE: the file begins with a UTF-32 byte-order mark and was read as "
                     u"UTF-16LE, so its options are lost; save it as UTF-8 or UTF-16",
                     u"FILE: no line of the file is an option, so every setting comes from the "
                     u"command line or its default"}},
        WarningCase{"Utf32BigEndianMark",
                    u"",
                    "\0\0\xFE\xFF\0\0\0-\0\0\0x\0\0\0=\0\0\0\n"s,
                    {u"FILE: the file begins with a UTF-32 byte-order mark and was read as "
                     u"UTF-8, so its options are lost; save it as UTF-8 or UTF-16",
                     u"FILE: no line of the file is an option, so every setting comes from the "
                     u"command line or its default"}},
        WarningCase{"MarkTwice",
                    u"",
                    "\xEF\xBB\xBF\xEF\xBB\xBF-text=a\n-caption=b\n",
                    {u"FILE: the file begins with its byte-order mark twice and was read as "
                     u"UTF-8; the second mark is part of the first line, which is therefore no "
                     u"option"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against a list that grows with the file. The blank before the hyphen makes each line a
// near miss that deserves its own warning, so without a limit there would be a million of them. It
// takes no parameter and so uses FakeRun directly.
TEST_F(FakeRun, AMillionLinesThatWarnGiveABoundedList) {
    std::string file;
    for (int i = 0; i < 1000000; ++i) file += " -caption=x\n";
    writeParameterFile(file);
    prepareRun(nullptr, u"");
    // A null token list stands for no arguments to look at, which fits the empty command line; the
    // warnings then come from the file alone.
    const auto warnings = optionWarnings(appState().parser, nullptr);
    // Two entries come on top of the listed lines: the one that says no line of the file is an
    // option, and the closing sum. That sum is 1000000 less the lines listed, and 999900 leaves
    // 100 for them, so a change to ignoredTokensKept needs a change to the text below as well.
    ASSERT_EQ(warnings.size(), ignoredTokensKept + 2);
    EXPECT_EQ(warnings.back(),
              u"999900 more arguments and lines that name no option are ignored "
              u"and not listed");
}

// The value is cut where it is quoted, so that one overlong line cannot flood the report. The name
// before the = is shown whole and does not count towards the 80 characters.
TEST_F(FakeRun, LongValueIsQuotedInPart) {
    writeParameterFile("-buttonType=" + std::string(500, 'Z') + "\n");
    prepareRun(nullptr, u"");
    const auto warnings = optionWarnings(appState().parser, nullptr);
    // One warning and no more: the line is a proper option with a bad value, so the file does not
    // also count as one without options.
    ASSERT_EQ(warnings.size(), 1u);
    // The dots must follow directly after the 80th Z, so a cut one character earlier or later
    // would fail the search too.
    EXPECT_NE(warnings[0].find(u"-buttonType=" + std::u16string(80, u'Z') + u"... is no button"),
              std::u16string::npos);
}

}  // namespace
