// SPDX-License-Identifier: MIT
// The whole run of the program on the fake platform.
#include <gtest/gtest.h>

#include "fake/platform_fake.h"
#include "support/fake_run.h"

namespace {

using platform::fake::Call;
using platform::fake::CallKind;
using platform::fake::callKinds;
using platform::fake::callsOf;

std::vector<std::u16string> startedFiles() {
    std::vector<std::u16string> files;
    for (const Call& call : callsOf(CallKind::shellExecute)) files.push_back(call.file);
    return files;
}

using RunTest = FakeRun;

TEST_F(RunTest, MissingParameterFileShowsBothMessagesAndEndsTheRun) {
    platform::fake::setModulePath(u"\\Apps\\Asklet.exe");
    EXPECT_EQ(
        runToEnd(u"-text=Hi -command1=\\Windows\\notes.exe", {platform::IDOK, platform::IDOK}),
        exitFailure);

    const auto boxes = callsOf(CallKind::messageBox);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              u"パラメータファイル(\\Apps\\AskletParam.txt)からのデータ読み込みに失敗しました");
    EXPECT_EQ(boxes[1].text, u"パラメータファイル(\\Apps\\AskletParam.txt)の解析に失敗しました");
    for (const Call& box : boxes) {
        EXPECT_EQ(box.caption, u"Asklet.exe");
        EXPECT_EQ(box.style, platform::MB_OK);
        EXPECT_EQ(box.owner, nullptr);
    }
    const std::vector<CallKind> expected{CallKind::moduleFileName, CallKind::messageBox,
                                         CallKind::messageBox};
    EXPECT_EQ(callKinds(), expected) << "no thread, no prompt, no shell request";
}

TEST_F(RunTest, ErrorBoxesBelongToTheWindowInTheForeground) {
    auto* const window = reinterpret_cast<platform::HWND>(0x1234);
    platform::fake::setForegroundWindow(window);
    platform::fake::setModulePath(u"\\Apps\\Asklet.exe");
    runToEnd(u"", {platform::IDOK, platform::IDOK});
    for (const Call& box : callsOf(CallKind::messageBox)) EXPECT_EQ(box.owner, window);
}

TEST_F(RunTest, ChosenParameterFileIsRequiredAndNamedInBothMessages) {
    writeParameterFile("");
    runToEnd(u"-paramFile=\\Data\\missing.txt", {platform::IDOK, platform::IDOK});
    const auto boxes = callsOf(CallKind::messageBox);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find(u"(\\Data\\missing.txt)"), std::u16string::npos);
    EXPECT_NE(boxes[1].text.find(u"(\\Data\\missing.txt)"), std::u16string::npos);
    EXPECT_TRUE(callsOf(CallKind::shellExecute).empty());
}

TEST_F(RunTest, PromptShowsTheParametersOnTopWithoutOwner) {
    writeParameterFile("-caption=From file\n-text=Line one\\nLine two\n");
    runToEnd(u"-buttonType=YESNOCANCEL -defaultButton=2 -icon=WARNING", {platform::IDCANCEL});
    const auto boxes = callsOf(CallKind::messageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].text, u"Line one\nLine two");
    EXPECT_EQ(boxes[0].caption, u"From file");
    EXPECT_EQ(boxes[0].style, platform::MB_YESNOCANCEL | platform::MB_DEFBUTTON2 |
                                  platform::MB_ICONWARNING | platform::MB_TOPMOST);
}

TEST_F(RunTest, ThePlatformIsToldTheAnswerThatTheTimeoutGives) {
    writeParameterFile("");
    runToEnd(u"-buttonType=YESNOCANCEL -defaultButton=2 -timeout=7000", {platform::IDYES});
    EXPECT_EQ(platform::fake::toldTimeoutAnswer(), platform::IDNO);
    EXPECT_EQ(platform::fake::toldTimeoutEffect(), platform::TimeoutEffect::answers);
    EXPECT_EQ(platform::fake::toldTimeoutDeadline(), 7000u);
}

TEST_F(RunTest, ATimeoutWhoseAnswerHasNoButtonIsToldAsClosingTheBox) {
    writeParameterFile("");
    const struct {
        const char16_t* options;
        platform::TimeoutEffect effect;
    } cases[] = {
        {u"-buttonType=YESNO -defaultButton=3", platform::TimeoutEffect::closesAndNothingStarts},
        {u"-buttonType=OK -defaultButton=2", platform::TimeoutEffect::closesAndNothingStarts},
        {u"-buttonType=OKCANCEL -defaultButton=3", platform::TimeoutEffect::answers},
        {u"-buttonType=YESNOCANCEL -defaultButton=3", platform::TimeoutEffect::answers},
    };
    for (const auto& c : cases) {
        runToEnd(c.options, {platform::IDYES});
        EXPECT_EQ(platform::fake::toldTimeoutEffect(), c.effect)
            << std::u16string(c.options).size();
    }
}

TEST_F(RunTest, DefaultsGiveTheJapanesePromptAndAFiveSecondTimeout) {
    writeParameterFile("");
    runToEnd(u"", {platform::IDOK});
    const auto boxes = callsOf(CallKind::messageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"よろしいですか？");
    EXPECT_EQ(boxes[0].caption, u"Asklet");
    EXPECT_EQ(boxes[0].style, platform::MB_OK | platform::MB_ICONQUESTION | platform::MB_TOPMOST);
    ASSERT_TRUE(platform::fake::waitForSleeps(1));
    EXPECT_EQ(callsOf(CallKind::sleep).at(0).milliseconds, 5000u);
}

struct AnswerCase {
    const char* name;
    int answer;
    std::vector<std::u16string> started;
    int status;
    std::string parameterFile = "-command1=\\Windows\\one.exe\n-command2=\\Windows\\two.exe\n";
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class AnswerTest : public FakeRun, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, AnswerSelectsItsCommand) {
    writeParameterFile(GetParam().parameterFile);
    EXPECT_EQ(runToEnd(u"-buttonType=YESNOCANCEL", {GetParam().answer}), GetParam().status);
    EXPECT_EQ(startedFiles(), GetParam().started);
    if (GetParam().started.empty()) {
        EXPECT_TRUE(callsOf(CallKind::fileAttributes).empty()) << "nothing is even looked at";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachAnswer, AnswerTest,
    ::testing::Values(AnswerCase{"Ok", platform::IDOK, {u"\\Windows\\one.exe"}, exitSuccess},
                      AnswerCase{"Yes", platform::IDYES, {u"\\Windows\\one.exe"}, exitSuccess},
                      AnswerCase{"No", platform::IDNO, {u"\\Windows\\two.exe"}, exitSuccess},
                      AnswerCase{"Cancel", platform::IDCANCEL, {}, exitSuccess},
                      AnswerCase{"NotShown", 0, {}, exitFailure},
                      AnswerCase{"YesWithoutCommand1",
                                 platform::IDYES,
                                 {},
                                 exitSuccess,
                                 "-command2=\\Windows\\two.exe\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, AnswerEndsTheWaitAndBothHandlesAreClosedTimeoutFirst) {
    writeParameterFile("-command1=\\Windows\\one.exe");
    runToEnd(u"", {platform::IDOK});
    const auto creations = callsOf(CallKind::createThread);
    ASSERT_EQ(creations.size(), 2u);
    const auto waits = callsOf(CallKind::wait);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].count, 2u);
    EXPECT_EQ(waits[0].waitAll, 0);
    EXPECT_EQ(waits[0].milliseconds, platform::INFINITE);
    const auto closes = callsOf(CallKind::closeHandle);
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(closes[0].handles.at(0), waits[0].handles.at(1)) << "timeout thread first";
    EXPECT_EQ(closes[1].handles.at(0), waits[0].handles.at(0));
}

TEST_F(RunTest, TimeoutTakesTheDefaultAnswerWhileThePromptIsStillOpen) {
    writeParameterFile("-command1=\\Windows\\yes.exe\n-command2=\\Windows\\no.exe\n");
    start(u"-buttonType=YESNO -defaultButton=2 -timeout=100");
    ASSERT_TRUE(platform::fake::waitForOpenBoxes(1));
    ASSERT_TRUE(platform::fake::waitForSleeps(1));
    EXPECT_EQ(callsOf(CallKind::sleep).at(0).milliseconds, 100u);
    platform::fake::releaseSleeps();
    EXPECT_EQ(finish(), exitSuccess);
    EXPECT_EQ(startedFiles(), std::vector<std::u16string>{u"\\Windows\\no.exe"});
    EXPECT_EQ(platform::fake::openBoxCount(), 1u) << "the prompt stays until the process ends";
}

// A run goes on without its person: whether the box is on screen yet or not.
TEST_F(RunTest, TimeoutTakesTheDefaultAnswerForAPromptNotYetShown) {
    writeParameterFile("-command1=\\Windows\\yes.exe\n-command2=\\Windows\\no.exe\n");
    platform::fake::setBoxesShown(false);
    start(u"-buttonType=YESNO -defaultButton=2 -timeout=100");
    ASSERT_TRUE(platform::fake::waitForOpenBoxes(1));
    platform::fake::releaseSleeps();
    EXPECT_EQ(finish(), exitSuccess);
    EXPECT_EQ(startedFiles(), std::vector<std::u16string>{u"\\Windows\\no.exe"});
    EXPECT_EQ(callsOf(CallKind::wait).size(), 1u) << "nothing waited for after the race";
}

struct TimeoutCase {
    const char* name;
    std::u16string options;
    std::vector<std::u16string> started;
};

void PrintTo(const TimeoutCase& c, std::ostream* out) {
    *out << c.name;
}

class TimeoutTest : public FakeRun, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(TimeoutTest, TimeoutStartsThePreselectedButtonsCommand) {
    writeParameterFile("-command1=\\Windows\\one.exe\n-command2=\\Windows\\two.exe\n");
    start(GetParam().options + u" -timeout=10");
    ASSERT_TRUE(platform::fake::waitForOpenBoxes(1));
    platform::fake::releaseSleeps();
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(startedFiles(), GetParam().started);
}

// A preselected button beyond the box's own counts as Cancel.
INSTANTIATE_TEST_SUITE_P(
    EachPreselectedButton, TimeoutTest,
    ::testing::Values(
        TimeoutCase{"Ok1", u"-buttonType=OK -defaultButton=1", {u"\\Windows\\one.exe"}},
        TimeoutCase{"Ok2", u"-buttonType=OK -defaultButton=2", {}},
        TimeoutCase{"Ok3", u"-buttonType=OK -defaultButton=3", {}},
        TimeoutCase{"OkCancel1", u"-buttonType=OKCANCEL -defaultButton=1", {u"\\Windows\\one.exe"}},
        TimeoutCase{"OkCancel2", u"-buttonType=OKCANCEL -defaultButton=2", {}},
        TimeoutCase{"OkCancel3", u"-buttonType=OKCANCEL -defaultButton=3", {}},
        TimeoutCase{"YesNo1", u"-buttonType=YESNO -defaultButton=1", {u"\\Windows\\one.exe"}},
        TimeoutCase{"YesNo2", u"-buttonType=YESNO -defaultButton=2", {u"\\Windows\\two.exe"}},
        TimeoutCase{"YesNo3", u"-buttonType=YESNO -defaultButton=3", {}},
        TimeoutCase{"YesNoCancel3", u"-buttonType=YESNOCANCEL -defaultButton=3", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, DefaultAnswerIsStoredBeforeEitherThreadIsCreated) {
    // The prompt thread answers No before its creation returns; the default,
    // Yes, must not overwrite that answer.
    writeParameterFile("-command1=\\Windows\\yes.exe\n-command2=\\Windows\\no.exe\n");
    platform::fake::runCreatedThreadToItsEnd(0);
    EXPECT_EQ(runToEnd(u"-buttonType=YESNO -timeout=4294967295", {platform::IDNO}), 0);
    EXPECT_EQ(startedFiles(), std::vector<std::u16string>{u"\\Windows\\no.exe"});
}

TEST_F(RunTest, InfiniteTimeoutLeavesOnlyTheAnswerToEndTheWait) {
    writeParameterFile("-command1=\\Windows\\one.exe");
    start(u"-timeout=4294967295");
    ASSERT_TRUE(platform::fake::waitForOpenBoxes(1));
    ASSERT_TRUE(platform::fake::waitForSleeps(1));
    EXPECT_EQ(callsOf(CallKind::sleep).at(0).milliseconds, platform::INFINITE);
    platform::fake::releaseSleeps();
    EXPECT_EQ(run.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    platform::fake::answerOpenBox(platform::IDOK);
    EXPECT_EQ(finish(), exitSuccess);
    EXPECT_EQ(startedFiles(), std::vector<std::u16string>{u"\\Windows\\one.exe"});
}

const std::u16string promptFailure =
    u"CreateThread() messageBoxThreadProc failed: GetLastError()=8(0x00000008)";
const std::u16string timeoutFailure = u"CreateThread() failed: GetLastError()=8(0x00000008)";

std::vector<std::u16string> errorBoxTexts() {
    std::vector<std::u16string> errors;
    for (const Call& box : callsOf(CallKind::messageBox)) {
        if (box.style == platform::MB_ICONERROR) {
            EXPECT_EQ(box.caption, u"");
            errors.push_back(box.text);
        }
    }
    return errors;
}

TEST_F(RunTest, WithoutAPromptThreadTheTimeoutStillRunsItsCourse) {
    writeParameterFile("-command1=\\Windows\\one.exe");
    platform::fake::failCreateThread(0, 8);
    platform::fake::scriptBoxAnswers({platform::IDOK});
    start(u"");
    ASSERT_TRUE(platform::fake::waitForSleeps(1));
    EXPECT_EQ(run.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "the wait ended before the timeout";
    EXPECT_TRUE(startedFiles().empty());
    platform::fake::releaseSleeps();
    EXPECT_EQ(finish(), exitSuccess);
    EXPECT_EQ(errorBoxTexts(), std::vector<std::u16string>{promptFailure});
    EXPECT_EQ(startedFiles(), std::vector<std::u16string>{u"\\Windows\\one.exe"});
    EXPECT_EQ(callsOf(CallKind::wait).at(0).count, 1u);
}

TEST_F(RunTest, WithoutATimeoutThreadOnlyThePersonsAnswerEndsTheWait) {
    writeParameterFile("-command1=\\Windows\\one.exe\n-command2=\\Windows\\two.exe\n");
    platform::fake::failCreateThread(1, 8);
    start(u"-buttonType=YESNO -timeout=10");
    ASSERT_TRUE(platform::fake::answerOpenBoxOfStyle(platform::MB_ICONERROR, platform::IDOK));
    ASSERT_TRUE(platform::fake::waitForOpenBoxes(1));
    EXPECT_EQ(run.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "the wait ended while the prompt was up";
    EXPECT_TRUE(startedFiles().empty());
    ASSERT_TRUE(platform::fake::answerOpenBoxOfStyle(
        platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_TOPMOST, platform::IDNO));
    EXPECT_EQ(finish(), exitSuccess);
    EXPECT_EQ(errorBoxTexts(), std::vector<std::u16string>{timeoutFailure});
    EXPECT_EQ(startedFiles(), std::vector<std::u16string>{u"\\Windows\\two.exe"});
}

TEST_F(RunTest, WithNeitherThreadNothingStartsAndTheRunFails) {
    writeParameterFile("-command1=\\Windows\\one.exe");
    platform::fake::failCreateThread(0, 8);
    platform::fake::failCreateThread(1, 8);
    EXPECT_EQ(runToEnd(u"", {platform::IDOK, platform::IDOK}), exitFailure);
    EXPECT_EQ(errorBoxTexts(), (std::vector<std::u16string>{promptFailure, timeoutFailure}));
    EXPECT_TRUE(startedFiles().empty());
    EXPECT_TRUE(callsOf(CallKind::fileAttributes).empty()) << "nothing is even looked at";
    EXPECT_EQ(platform::fake::standardError(),
              u"Asklet.exe: neither the prompt's thread nor the timeout's could be created, so "
              u"nothing is started\n");
}

TEST_F(RunTest, PromptFailureIsShownBeforeTheTimeoutThreadIsCreated) {
    writeParameterFile("");
    platform::fake::failCreateThread(0, 8);
    platform::fake::releaseSleeps();
    runToEnd(u"", {platform::IDOK});
    const std::vector<CallKind> expected{CallKind::moduleFileName, CallKind::createThread,
                                         CallKind::messageBox,     CallKind::createThread,
                                         CallKind::wait,           CallKind::closeHandle,
                                         CallKind::closeHandle};
    auto kinds = callKinds();
    std::erase(kinds, CallKind::sleep);  // the timeout thread may have begun its sleep
    EXPECT_EQ(kinds, expected);
}

struct FilelessCase {
    const char* name;
    std::string command;  // as the parameter file holds it
    std::u16string told;
    std::u16string reason;
};

void PrintTo(const FilelessCase& c, std::ostream* out) {
    *out << c.name;
}

class FilelessCommandTest : public FakeRun, public ::testing::WithParamInterface<FilelessCase> {};

// Such a command never reaches the shell, which would have told why.
TEST_P(FilelessCommandTest, AChosenCommandWithoutAFileIsToldAndTheRunFails) {
    writeParameterFile("-command1=" + GetParam().command + "\n");
    EXPECT_EQ(runToEnd(u"", {platform::IDOK}), exitFailure);
    EXPECT_TRUE(startedFiles().empty());
    const auto told = callsOf(CallKind::unstartedCommand);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].file, GetParam().told);
    EXPECT_EQ(told[0].parameters, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(EachKind, FilelessCommandTest,
                         ::testing::Values(FilelessCase{"EmptyFilePart", "|-a", u"|-a",
                                                        u"There is no file before its |."},
                                           FilelessCase{"NulFirst", std::string("\0x.exe", 6),
                                                        u"^@x.exe", u"It names no file."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, NoCommandAndAShortcutWithoutATargetAreNotTold) {
    writeParameterFile("-command1=\\Windows\\none.lnk");
    EXPECT_EQ(runToEnd(u"", {platform::IDCANCEL}), exitSuccess);
    EXPECT_EQ(runToEnd(u"", {platform::IDOK}), exitFailure);
    EXPECT_TRUE(callsOf(CallKind::unstartedCommand).empty());
    EXPECT_TRUE(startedFiles().empty());
}

TEST_F(RunTest, ProgramPathLongerThanTheDevicesBufferIsTakenWhole) {
    const std::filesystem::path deep =
        folder / std::string(100, 'd') / std::string(100, 'e') / std::string(100, 'f');
    std::filesystem::create_directories(deep);
    platform::fake::setModulePath(deep.u16string() + u"/apps\\Asklet.exe");
    std::ofstream(deep / "apps\\AskletParam.txt") << "-command1=x.exe\n";
    EXPECT_EQ(runToEnd(u"", {platform::IDOK}), exitSuccess);
    EXPECT_EQ(startedFiles(), std::vector<std::u16string>{u"x.exe"});
}

}  // namespace
