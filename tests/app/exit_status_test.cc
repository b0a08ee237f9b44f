// SPDX-License-Identifier: MIT
// The process's result: success when the run asked and what was chosen
// happened, failure when nothing could be asked or started as chosen.
#include <gtest/gtest.h>

#include "app/app_main.h"
#include "fake/platform_fake.h"
#include "support/fake_run.h"

namespace {

using platform::fake::CallKind;
using platform::fake::callsOf;

struct StatusCase {
    const char* name;
    const char* parameterFile;  // null: no file
    std::u16string commandLine;
    std::vector<int> answers;
    platform::BOOL shellResult;
    int status;
    size_t shellRequests;
};

void PrintTo(const StatusCase& c, std::ostream* out) {
    *out << c.name;
}

class ExitStatusTest : public FakeRun, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ExitStatusTest, StatusTellsWhetherTheRunDidWhatWasChosen) {
    const StatusCase& c = GetParam();
    if (c.parameterFile) writeParameterFile(c.parameterFile);
    platform::fake::setShellResult(c.shellResult);
    platform::fake::setShortcutTarget(u"\\Windows\\tool.lnk", u"\"\\Windows\\tool.exe\" -x");
    EXPECT_EQ(runToEnd(c.commandLine, c.answers), c.status);
    EXPECT_EQ(callsOf(CallKind::shellExecute).size(), c.shellRequests);
}

constexpr const char* commands = "-command1=\\Windows\\one.exe\n-command2=\\Windows\\two.exe\n";
const std::u16string yesNoCancel = u"-buttonType=YESNOCANCEL";

INSTANTIATE_TEST_SUITE_P(
    Runs, ExitStatusTest,
    ::testing::Values(
        StatusCase{"YesStartsCommand1", commands, yesNoCancel, {platform::IDYES}, 1, 0, 1},
        StatusCase{"NoStartsCommand2", commands, yesNoCancel, {platform::IDNO}, 1, 0, 1},
        StatusCase{"OkStartsCommand1", commands, u"", {platform::IDOK}, 1, 0, 1},
        StatusCase{"CancelChoosesNothing", commands, yesNoCancel, {platform::IDCANCEL}, 1, 0, 0},
        StatusCase{"EmptyCommandChoosesNothing", "", u"", {platform::IDOK}, 1, 0, 0},
        StatusCase{"PromptNotShown", commands, u"", {0}, 1, 1, 0},
        StatusCase{"ShellRefuses", commands, u"", {platform::IDOK}, 0, 1, 1},
        StatusCase{"ShellRefusesAfterNo", commands, yesNoCancel, {platform::IDNO}, 0, 1, 1},
        StatusCase{
            "ShortcutResolved", "-command1=\\Windows\\tool.lnk", u"", {platform::IDOK}, 1, 0, 1},
        StatusCase{"ShortcutWithoutTarget",
                   "-command1=\\Windows\\none.lnk",
                   u"",
                   {platform::IDOK},
                   1,
                   1,
                   0},
        StatusCase{"EmptyFilePart", "-command1=|-a", u"", {platform::IDOK}, 1, 1, 0},
        StatusCase{"NoParameterFile",
                   nullptr,
                   u"-command1=\\Windows\\one.exe",
                   {platform::IDOK, platform::IDOK},
                   1,
                   1,
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

class TimeoutStatusTest : public FakeRun,
                          public ::testing::WithParamInterface<std::pair<const char16_t*, size_t>> {
};

// The prompt stays open; the timeout's answer decides, and succeeds whether
// it starts its command or, as Cancel, nothing.
TEST_P(TimeoutStatusTest, TimeoutSucceeds) {
    writeParameterFile(commands);
    start(GetParam().first);
    ASSERT_TRUE(platform::fake::waitForOpenBoxes(1));
    platform::fake::releaseSleeps();
    EXPECT_EQ(finish(), exitSuccess);
    EXPECT_EQ(callsOf(CallKind::shellExecute).size(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(DefaultAnswers, TimeoutStatusTest,
                         ::testing::Values(std::pair<const char16_t*, size_t>{u"-timeout=10", 1},
                                           std::pair<const char16_t*, size_t>{
                                               u"-buttonType=YESNO -defaultButton=3 -timeout=10",
                                               0}));

}  // namespace
