// SPDX-License-Identifier: MIT
// --ask: the answer goes to the script as a word and a status, nothing starts,
// and a mistake in the options is told before anything is shown.
#include <gtest/gtest.h>

#include "app/app_main.h"
#include "fake/platform_fake.h"
#include "support/fake_run.h"

namespace {

using platform::fake::CallKind;
using platform::fake::callsOf;

class ScriptAnswerTest : public FakeRun {
protected:
    // The lines on standard error, each after the program's name.
    std::u16string errorLine(const std::u16string& line) const {
        return u"Asklet.exe: " + line + u"\n";
    }
};

TEST_F(ScriptAnswerTest, EachAnswerIsAWordAndAStatusAndNothingStarts) {
    // A default file beside the program that a run would read is left alone.
    writeParameterFile("-txet=misspelt\n-command1=\\Windows\\one.exe\n");
    const struct {
        const char16_t* options;
        int answer;
        const char16_t* word;
        int status;
    } cases[] = {
        {u"", platform::IDOK, u"ok\n", exitSuccess},
        {u" -buttonType=OKCANCEL", platform::IDCANCEL, u"cancel\n", exitFailure},
        {u" -buttonType=YESNO", platform::IDYES, u"yes\n", exitSuccess},
        {u" -buttonType=YESNOCANCEL", platform::IDNO, u"no\n", exitFailure},
        {u" -buttonType=YESNOCANCEL", platform::IDCANCEL, u"cancel\n", exitFailure},
        // No prompt could be shown (no display, no terminal): no answer.
        {u" -buttonType=YESNO", 0, u"", exitMistake},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        platform::fake::reset();
        freshAppState();
        platform::fake::setModulePath(programPath());
        EXPECT_EQ(runToEnd(u"--ask" + std::u16string(c.options), {c.answer}), c.status);
        EXPECT_EQ(platform::fake::standardOutput(), c.word);
        EXPECT_EQ(platform::fake::standardError(), u"");
        EXPECT_EQ(callsOf(CallKind::messageBox).size(), 1u) << "the prompt alone";
        EXPECT_TRUE(callsOf(CallKind::shellExecute).empty());
    }
}

TEST_F(ScriptAnswerTest, WaitsForItsPersonUnlessATimeoutIsGiven) {
    start(u"--ASK -buttonType=YESNO");
    ASSERT_TRUE(platform::fake::waitForOpenBoxes(1));
    ASSERT_TRUE(platform::fake::waitForSleeps(1));
    EXPECT_EQ(callsOf(CallKind::sleep).at(0).milliseconds, platform::INFINITE);
    ASSERT_TRUE(platform::fake::waitForTimeoutDeadline());
    EXPECT_EQ(platform::fake::toldTimeoutDeadline(), platform::INFINITE);
    platform::fake::releaseSleeps();
    EXPECT_EQ(run.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    platform::fake::answerOpenBox(platform::IDNO);
    EXPECT_EQ(finish(), exitFailure);
    EXPECT_EQ(platform::fake::standardOutput(), u"no\n");
}

TEST_F(ScriptAnswerTest, ATimeoutGivesThePreselectedAnswerAndSaysOnlyThatTheBoxCloses) {
    const struct {
        const char16_t* options;
        const char16_t* word;
        int status;
        platform::TimeoutEffect effect;
    } cases[] = {
        {u"--ask -buttonType=YESNO -defaultButton=2 -timeout=10", u"no\n", exitFailure,
         platform::TimeoutEffect::answers},
        {u"--ask -timeout=10", u"ok\n", exitSuccess, platform::TimeoutEffect::answers},
        {u"--ask -buttonType=YESNO -defaultButton=3 -timeout=10", u"cancel\n", exitFailure,
         platform::TimeoutEffect::closes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.options, c.options + std::u16string_view(c.options).size()));
        platform::fake::reset();
        freshAppState();
        platform::fake::setModulePath(programPath());
        start(c.options);
        ASSERT_TRUE(platform::fake::waitForOpenBoxes(1));
        EXPECT_EQ(platform::fake::toldTimeoutEffect(), c.effect);
        ASSERT_TRUE(platform::fake::waitForTimeoutDeadline());
        EXPECT_EQ(platform::fake::toldTimeoutDeadline(), 10u);
        platform::fake::releaseSleeps();
        EXPECT_EQ(finish(), c.status);
        EXPECT_EQ(platform::fake::standardOutput(), c.word);
    }
}

// A timeout that passes before the box is on screen answers only once it is;
// a box that then cannot be shown (no display, no terminal) answers nothing.
TEST_F(ScriptAnswerTest, ATimeoutBeforeThePromptIsShownWaitsForIt) {
    const struct {
        const char* what;
        bool shownLate;
        const char16_t* word;
        int status;
    } cases[] = {
        {"never shown", false, u"", exitMistake},
        {"shown after the timeout", true, u"no\n", exitFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::fake::reset();
        freshAppState();
        platform::fake::setModulePath(programPath());
        platform::fake::setBoxesShown(false);
        start(u"--ask -buttonType=YESNO -defaultButton=2 -timeout=1");
        ASSERT_TRUE(platform::fake::waitForOpenBoxes(1));
        platform::fake::releaseSleeps();
        EXPECT_EQ(run.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
        if (c.shownLate) {
            platform::fake::setBoxesShown(true);
        } else {
            platform::fake::answerOpenBox(0);
        }
        EXPECT_EQ(finish(), c.status);
        EXPECT_EQ(platform::fake::standardOutput(), c.word);
    }
}

TEST_F(ScriptAnswerTest, AMistakeIsToldAndNothingIsShown) {
    writeFile(u"misspelt.txt", "-text=Back up?\n-txet=x\n");
    writeFile(u"command.txt", "-command2=\\Windows\\two.exe\n");
    const std::u16string notOption =
        u" is no option and is ignored; an option is written -name=value";
    const struct {
        std::u16string options;
        std::u16string told;
    } cases[] = {
        {u"-txet=Back", u"command line: \"-txet=Back\"" + notOption},
        {u"-text=a --check",
         u"command line: \"--check\" asks for a text only as the first "
         u"argument; here it is no option and is ignored"},
        {u"-icon=STOP",
         u"command line: -icon=STOP is no icon and is read as QUESTION (the icons "
         u"are QUESTION, INFORMATION, WARNING, EXCLAMATION and ERROR)"},
        {u"-buttonType=YES",
         u"command line: -buttonType=YES is no button set and is read as OK "
         u"(the sets are OK, OKCANCEL, YESNO and YESNOCANCEL)"},
        {u"-defaultButton=4",
         u"command line: -defaultButton=4 is read as 1 (the preselected "
         u"button is 1, 2 or 3)"},
        {u"-timeout=30s",
         u"command line: -timeout=30s is read as 30 ms (a timeout is a plain "
         u"number of milliseconds, at most 4294967295)"},
        {u"-command1=\\Windows\\one.exe",
         u"command line: -command1=\\Windows\\one.exe is a command, and --ask starts none: the "
         u"script acts on the answer"},
        {u"-paramFile=command.txt",
         pathBesideProgram(u"command.txt") +
             u":1: -command2=\\Windows\\two.exe is a command, and --ask starts none: the script "
             u"acts on the answer"},
        {u"-paramFile=misspelt.txt",
         pathBesideProgram(u"misspelt.txt") + u":2: -txet=x names no option and is ignored"},
        {u"-paramFile=missing.txt",
         u"the parameter file " + pathBesideProgram(u"missing.txt") + u" cannot be read: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.options.begin(), c.options.end()));
        platform::fake::reset();
        freshAppState();
        platform::fake::setModulePath(programPath());
        EXPECT_EQ(runToEnd(u"--ask " + c.options, {platform::IDOK}), exitMistake);
        const std::u16string told = platform::fake::standardError();
        EXPECT_TRUE(told.starts_with(u"Asklet.exe: " + c.told))
            << std::string(told.begin(), told.end());
        EXPECT_EQ(platform::fake::standardOutput(), u"");
        EXPECT_TRUE(callsOf(CallKind::messageBox).empty()) << "no prompt, no parameter-file box";
        EXPECT_TRUE(callsOf(CallKind::createThread).empty());
        EXPECT_TRUE(callsOf(CallKind::shellExecute).empty());
    }
}

TEST_F(ScriptAnswerTest, OtherFindingsAreWarningsAndThePromptShows) {
    writeFile(u"question.txt", "-text=From the file\n-paramFile=other.txt\n");
    EXPECT_EQ(runToEnd(u"--ask -paramFile=question.txt -buttonType=YESNO -defaultButton=3",
                       {platform::IDYES}),
              exitSuccess);
    EXPECT_EQ(platform::fake::standardError(),
              errorLine(u"command line: -defaultButton=3 preselects a button that the YESNO box "
                        u"does not have: a timeout answers Cancel and starts nothing") +
                  errorLine(pathBesideProgram(u"question.txt") +
                            u":2: -paramFile=other.txt is ignored: only the command line chooses "
                            u"the parameter file"));
    ASSERT_EQ(callsOf(CallKind::messageBox).size(), 1u);
    EXPECT_EQ(callsOf(CallKind::messageBox)[0].text, u"From the file");
    EXPECT_EQ(platform::fake::standardOutput(), u"yes\n");
}

// asklet.exe: the streams it was started with or its parent's console where
// it has them, else a box for the mistake, as --check shows its report.
TEST_F(ScriptAnswerTest, WithoutStreamsAMistakeIsABoxAndTheAnswerOnlyAStatus) {
    platform::fake::setHasStandardStreams(false);
    EXPECT_EQ(runToEnd(u"--ask -txet=a", {platform::IDOK}), exitMistake);
    auto boxes = callsOf(CallKind::messageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Asklet.exe");
    EXPECT_EQ(boxes[0].style, platform::MB_OK | platform::MB_ICONWARNING);
    EXPECT_EQ(boxes[0].text,
              u"command line: \"-txet=a\" is no option and is ignored; an option "
              u"is written -name=value\n");

    platform::fake::reset();
    freshAppState();
    platform::fake::setModulePath(programPath());
    platform::fake::setHasStandardStreams(false);
    EXPECT_EQ(runToEnd(u"--ask -buttonType=YESNO", {platform::IDNO}), exitFailure);
    EXPECT_EQ(platform::fake::standardOutput(), u"");

    platform::fake::reset();
    freshAppState();
    platform::fake::setModulePath(programPath());
    platform::fake::setHasStandardStreams(false);
    platform::fake::setStreamsReachable(true);
    EXPECT_EQ(runToEnd(u"--ask -txet=a", {}), exitMistake);
    EXPECT_TRUE(callsOf(CallKind::messageBox).empty());
    EXPECT_NE(platform::fake::standardError(), u"");
}

TEST_F(ScriptAnswerTest, APromptThatCouldNotStartGivesNoAnswer) {
    platform::fake::failCreateThread(0, 8);
    platform::fake::releaseSleeps();  // the timeout alone ends the wait
    EXPECT_EQ(runToEnd(u"--ask -timeout=10", {platform::IDOK}), exitMistake);
    EXPECT_EQ(platform::fake::standardOutput(), u"");
}

}  // namespace
