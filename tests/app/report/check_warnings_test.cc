// SPDX-License-Identifier: MIT
// What only --check tells: a setting given again, bytes that are not UTF-8,
// look-alike letters, and a parameter file's name that a shell would expand.
#include "app/report/check_warnings.h"

#include <gtest/gtest.h>

#include "app/app_main.h"
#include "app/app_state.h"
#include "fake/platform_fake.h"
#include "support/fake_run.h"

namespace {

using CheckWarningsTest = FakeRun;

// Runs checkWarnings on prepared runs: a test writes a parameter file as raw bytes, prepareRun
// parses it with a command line into appState().parser, and checkWarnings reads that parser. The
// file must therefore be written before prepareRun, and a further run in the same test begins with
// freshAppState. The message texts name no place of their own, so messagesOf reduces the warnings
// to texts for comparing whole lists, while line numbers are checked through origin.
std::vector<std::u16string> messagesOf(const std::vector<PlacedWarning>& warnings) {
    std::vector<std::u16string> messages;
    for (const PlacedWarning& warning : warnings) messages.push_back(warning.message);
    return messages;
}

TEST_F(CheckWarningsTest, ALaterLineForAGivenSettingNamesTheLineThatWon) {
    writeParameterFile(
        "-command1=first\n-caption=A\n\n-command1=second\n-caption=B\n"
        "-timeout=1\n-timeout=2\n-command1=third\n");
    ASSERT_TRUE(prepareRun(nullptr, u"-timeout=3"));
    const std::vector<PlacedWarning> warnings = checkWarnings(appState().parser);
    EXPECT_EQ(messagesOf(warnings),
              (std::vector<std::u16string>{
                  u"-command1= is given again and ignored: line 1 gave it, and the first line "
                  u"for a setting wins",
                  u"-caption= is given again and ignored: line 2 gave it, and the first line for "
                  u"a setting wins",
                  u"-command1= is given again and ignored: line 1 gave it, and the first line "
                  u"for a setting wins"}))
        << "the command line's timeout is no line of the file";
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].origin.line, 4);
    EXPECT_EQ(warnings[2].origin.line, 8);
}

TEST_F(CheckWarningsTest, BytesThatAreNotUtf8AreShownWithTheirLineAndHowToConvert) {
    writeParameterFile("-caption=ok \xEF\xBF\xBD here\n-text=Caf\xE9 au lait\r\n-icon=\xFC\n");
    ASSERT_TRUE(prepareRun(nullptr, u""));
    const std::vector<PlacedWarning> warnings = checkWarnings(appState().parser);
    ASSERT_EQ(warnings.size(), 1u) << "a U+FFFD written as UTF-8 is no bad byte";
    EXPECT_EQ(warnings[0].origin.line, 2);
    EXPECT_EQ(warnings[0].message,
              u"-text=Caf\uFFFD au lait holds bytes that are not UTF-8 (-text=Caf\\xE9 au lait), "
              u"each read as U+FFFD; in Latin-1 they would read -text=Café au lait. Save the "
              u"file as UTF-8, or convert it: iconv -f latin1 -t utf-8 (name the encoding it was "
              u"written in after -f)");
}

TEST_F(CheckWarningsTest, AValueWithALookAlikeLetterSaysWhatItWouldName) {
    writeParameterFile("-icon=\xD0\x95RROR\n");  // Cyrillic Е
    ASSERT_TRUE(prepareRun(nullptr, u"-buttonType=O\u212ACANCEL"));
    EXPECT_EQ(messagesOf(checkWarnings(appState().parser)),
              (std::vector<std::u16string>{
                  u"-buttonType=O\u212ACANCEL holds \u212A (U+212A), a character that only looks "
                  u"like the letter K, so it names nothing; written with K, it is OKCANCEL",
                  u"-icon=\u0415RROR holds \u0415 (U+0415), a character that only looks like the "
                  u"letter E, so it names nothing; written with E, it is ERROR"}));
    freshAppState();
    // Written with K the first value is Keep, which is no button set, so nothing is said of it;
    // written with Q the second is Question, an icon, and gives the one warning.
    ASSERT_TRUE(prepareRun(nullptr, u"-buttonType=\u212Aeep -icon=\uFF31uestion"));
    EXPECT_EQ(checkWarnings(appState().parser).size(), 1u) << "only a name is told of";
}

TEST_F(CheckWarningsTest, AParameterFileNameThatAShellWouldExpandSaysWhereItIsRead) {
    for (const std::u16string value : {u"~\\x.txt", u"$HOME\\x.txt", u"${HOME}x"}) {
        freshAppState();
        platform::fake::scriptBoxAnswers(
            {platform::IDOK, platform::IDOK});  // the file is not there
        // The name is taken literally beside the program, so there is no file to read and
        // prepareRun fails; the parser still holds the value that the warning quotes.
        EXPECT_FALSE(prepareRun(nullptr, (u"-paramFile=" + value).c_str()));
        EXPECT_EQ(messagesOf(checkWarnings(appState().parser)),
                  std::vector<std::u16string>{
                      u"-paramFile=" + value + u" is read as " + pathBesideProgram(value) +
                      u": nothing expands ~ or $NAME in it, and a name that is no whole path is "
                      u"in the program's folder; write the path in full"});
    }
    freshAppState();
    // Here $ is followed by a dot, which begins no variable name, so there is nothing a shell
    // would expand.
    writeFile(u"a$.txt", "");
    ASSERT_TRUE(prepareRun(nullptr, u"-paramFile=a$.txt"));
    EXPECT_TRUE(checkWarnings(appState().parser).empty());
}

}  // namespace
