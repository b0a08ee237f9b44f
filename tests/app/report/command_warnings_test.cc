// SPDX-License-Identifier: MIT
// --check resolves each command as the run would and says which would not
// start as written.
#include <gtest/gtest.h>

#include "app/app_main.h"
#include "fake/platform_fake.h"
#include "support/fake_run.h"

namespace {

using platform::fake::CallKind;
using platform::fake::callsOf;

using CommandWarningsTest = FakeRun;

// Runs --check to its end on the fake platform, then looks at both what it printed and which calls
// it made. Start problems, shortcut targets and file attributes are set first; runToEnd then
// resolves the commands, and a startCheck call records the file and parameters the system was
// asked about. The printed report shows whether the answer became a warning, and the recorded
// calls show that a check asks without starting anything.
TEST_F(CommandWarningsTest, TheSystemIsAskedAboutTheRequestTheRunWouldMake) {
    struct Case {
        std::u16string command;
        std::u16string file, parameters;
    };
    // The first bar alone divides file from parameters, so -a|-b stays whole. A shortcut is
    // replaced by its target, without the quotes and the blanks before -new. A folder becomes a
    // parameter of fexplore, and the command's own -x is dropped. Carriage returns at the end do
    // not reach the request.
    const Case cases[] = {
        {u"\\Windows\\notes.exe|-a|-b", u"\\Windows\\notes.exe", u"-a|-b"},
        {u"\\Windows\\Notes.lnk", u"\\Program Files\\n.exe", u"-new"},
        {u"\\My Documents|-x", u"fexplore", u"\\My Documents"},
        {u"\\Windows\\notes.exe\r\r", u"\\Windows\\notes.exe", u""},
    };
    for (const Case& c : cases) {
        // The reset comes before the setters and clears the calls of the case before, so that
        // exactly one startCheck can be expected for each case.
        platform::fake::reset();
        freshAppState();
        platform::fake::setModulePath(programPath());
        platform::fake::setFileAttributes(u"\\My Documents", platform::FILE_ATTRIBUTE_DIRECTORY);
        platform::fake::setShortcutTarget(u"\\Windows\\Notes.lnk",
                                          u"\"\\Program Files\\n.exe\"  -new");
        // Narrowing character by character keeps the text intact only while the commands in the
        // table are ASCII.
        writeParameterFile("-command1=" + std::string(c.command.begin(), c.command.end()) + "\n");
        // A carriage return left at the end is warned of on its own.
        runToEnd(u"--check", {});
        EXPECT_EQ(platform::fake::standardOutput().find(u"cannot start"), std::u16string::npos);
        const auto checks = callsOf(CallKind::startCheck);
        ASSERT_EQ(checks.size(), 1u) << (&c - cases);
        EXPECT_EQ(checks[0].file, c.file);
        EXPECT_EQ(checks[0].parameters, c.parameters);
        EXPECT_TRUE(callsOf(CallKind::shellExecute).empty());
    }
}

TEST_F(CommandWarningsTest, EachCommandThatWouldNotStartIsAWarningThatFails) {
    platform::fake::setStartProblem(u"\\Windows\\backup.sh", u"not executable");
    platform::fake::setStartProblem(u"\\Program Files\\n.exe", u"no such file or folder");
    platform::fake::setShortcutTarget(u"\\Windows\\Notes.lnk", u"\"\\Program Files\\n.exe\" -x");
    writeParameterFile("-command2=\\Windows\\Notes.lnk\n-command1=\\Windows\\fine.exe\n");
    EXPECT_EQ(runToEnd(u"--check -command1=\\Windows\\backup.sh|-a", {}), exitFailure);
    const std::u16string report = platform::fake::standardOutput();
    EXPECT_NE(report.find(u"Warnings:\n"
                          u"  command line: -command1=\\Windows\\backup.sh|-a cannot start as "
                          u"written: not executable\n  " +
                          parameterFilePath() +
                          u":1: -command2=\\Windows\\Notes.lnk cannot start as written: its "
                          u"target \\Program Files\\n.exe: no such file or folder\n"),
              std::u16string::npos)
        << report.size();
    EXPECT_EQ(platform::fake::standardError(), u"");
}

TEST_F(CommandWarningsTest, TheyComeBeforeTheOtherWarningsThatFollowWhereTheyWereRead) {
    platform::fake::setStartProblem(u"\\Windows\\backup.sh", u"not executable");
    writeParameterFile("-command1=\\Windows\\backup.sh\n-comand2=x\n");
    EXPECT_EQ(runToEnd(u"--check -bogus", {}), exitFailure);
    const std::u16string report = platform::fake::standardOutput();
    const size_t bogus = report.find(u"\"-bogus\" is no option");
    const size_t command = report.find(u":1: -command1=\\Windows\\backup.sh cannot start");
    const size_t misspelt = report.find(u":2: -comand2=x names no option");
    // A text that is not found gives npos, the largest size_t, which would satisfy bogus <
    // misspelt by itself. With misspelt known to be found, the two comparisons below also fail if
    // either of the other texts is absent.
    ASSERT_NE(misspelt, std::u16string::npos) << report.size();
    EXPECT_LT(command, bogus);
    EXPECT_LT(bogus, misspelt);
}

TEST_F(CommandWarningsTest, AShortcutWithoutATargetWarnsAndAnEmptyFilePartDoesNot) {
    writeParameterFile("-command1=\\Windows\\Gone.lnk\n-command2=|-x\n");
    EXPECT_EQ(runToEnd(u"--check", {}), exitFailure);
    const std::u16string report = platform::fake::standardOutput();
    EXPECT_NE(report.find(u":1: -command1=\\Windows\\Gone.lnk cannot start as written: the "
                          u"shortcut has no target that can be read"),
              std::u16string::npos)
        << report.size();
    EXPECT_EQ(report.find(u"-command2=|-x cannot start"), std::u16string::npos);
    // Neither command yields a file to ask about: the shortcut has no target, and nothing stands
    // before the bar of the second.
    EXPECT_TRUE(callsOf(CallKind::startCheck).empty());
}

TEST_F(CommandWarningsTest, OnlyACheckLooksAndOnlyAtTheCommandsOfAFileThatWasRead) {
    platform::fake::setStartProblem(u"\\Windows\\backup.sh", u"not executable");
    writeParameterFile("-command1=\\Windows\\backup.sh\n-timeout=0\n");
    EXPECT_EQ(runToEnd(u"", {platform::IDOK}), exitSuccess);
    EXPECT_TRUE(callsOf(CallKind::startCheck).empty()) << "a run asks the shell itself";
    EXPECT_EQ(platform::fake::standardError(), u"");

    platform::fake::reset();
    freshAppState();
    platform::fake::setModulePath(programPath());
    // The command comes from the command line and could be resolved, but a run whose parameter
    // file cannot be read would start no command, so the check asks about none.
    EXPECT_EQ(runToEnd(u"--check -paramFile=missing.txt -command1=\\Windows\\backup.sh", {}),
              exitFailure);
    EXPECT_TRUE(callsOf(CallKind::startCheck).empty()) << "an unreadable file starts nothing";
}

}  // namespace

namespace {

using CommandWarningsBarTest = FakeRun;

// A command without a bar is first asked about whole. If no such file exists, its first word is
// asked about with the rest as parameters, and the advice about the bar is added only when that
// would start: rsync has no problem set, nosuch has one.
TEST_F(CommandWarningsBarTest, ACommandThatNamesNoFileSaysWhatItWouldStartWithItsBar) {
    platform::fake::setStartProblem(u"rsync -a /src /dst", u"no such file or folder");
    platform::fake::setStartProblem(u"nosuch -x", u"no such file or folder");
    platform::fake::setStartProblem(u"nosuch", u"no program of this name on PATH");
    writeParameterFile("-command1=rsync -a /src /dst\n-command2=nosuch -x\n");
    EXPECT_EQ(runToEnd(u"--check", {}), exitFailure);
    const std::u16string report = platform::fake::standardOutput();
    EXPECT_NE(report.find(u":1: -command1=rsync -a /src /dst cannot start as written: no such "
                          u"file or folder; had a | been written after rsync (-command1=rsync|-a "
                          u"/src /dst), it would start the program rsync\n"),
              std::u16string::npos)
        << report.size();
    // The line end directly after the reason is what proves that no advice follows it.
    EXPECT_NE(report.find(u":2: -command2=nosuch -x cannot start as written: no such file or "
                          u"folder\n"),
              std::u16string::npos)
        << "no program by its first word";
    const auto checks = callsOf(CallKind::startCheck);
    // Two questions for each command, in order: the whole text, then the split at the first blank.
    // Index 1 is therefore the second question about -command1=.
    ASSERT_EQ(checks.size(), 4u);
    EXPECT_EQ(checks[1].file, u"rsync");
    EXPECT_EQ(checks[1].parameters, u"-a /src /dst");
}

TEST_F(CommandWarningsBarTest, AFileWithBlanksThatIsThereOrHasABarIsLeftAlone) {
    platform::fake::setStartProblem(u"\\My Docs\\a b.txt", u"no application opens it");
    platform::fake::setStartProblem(u"notes a", u"no such file or folder");
    // Having attributes means that the file is there, even though its start problem says
    // otherwise, so its blank is taken as part of the name. The count of two below shows that no
    // first word was asked about.
    platform::fake::setFileAttributes(u"notes a", 0);
    writeParameterFile("-command1=\\My Docs\\a b.txt\n-command2=notes a\n");
    EXPECT_EQ(runToEnd(u"--check", {}), exitFailure);
    EXPECT_EQ(platform::fake::standardOutput().find(u"had a |"), std::u16string::npos);
    EXPECT_EQ(callsOf(CallKind::startCheck).size(), 2u);
}

}  // namespace
