// SPDX-License-Identifier: MIT
// The prompt's text, style and default answer.
#include <gtest/gtest.h>

#include "app/app_main.h"
#include "app/prompt_threads.h"
#include "fake/platform_fake.h"
#include "support/fake_run.h"

namespace {

using PromptTest = FakeRun;

TEST_F(PromptTest, EmptyMarkerShowsTheTextUnchanged) {
    writeParameterFile("");
    runToEnd(u"-newline= -text=C:\\new\\n", {platform::IDOK});
    EXPECT_EQ(platform::fake::callsOf(platform::fake::CallKind::messageBox).at(0).text,
              u"C:\\new\\n");
}

TEST_F(PromptTest, OwnMarkerBecomesALineBreak) {
    writeParameterFile("");
    runToEnd(u"-newline=<br> -text=one<br>two<BR>", {platform::IDOK});
    EXPECT_EQ(platform::fake::callsOf(platform::fake::CallKind::messageBox).at(0).text,
              u"one\ntwo<BR>");
}

struct DefaultAnswerCase {
    const char16_t* options;
    int expected;
};

TEST_F(PromptTest, DefaultAnswerIsThePreselectedButtonsAnswer) {
    const DefaultAnswerCase cases[] = {
        {u"-buttonType=OK", platform::IDOK},
        {u"-buttonType=OK -defaultButton=2", platform::IDCANCEL},
        {u"-buttonType=OK -defaultButton=3", platform::IDCANCEL},
        {u"-buttonType=OKCANCEL", platform::IDOK},
        {u"-buttonType=OKCANCEL -defaultButton=2", platform::IDCANCEL},
        {u"-buttonType=OKCANCEL -defaultButton=3", platform::IDCANCEL},
        {u"-buttonType=YESNOCANCEL", platform::IDYES},
        {u"-buttonType=YESNOCANCEL -defaultButton=2", platform::IDNO},
        {u"-buttonType=YESNOCANCEL -defaultButton=3", platform::IDCANCEL},
        {u"-buttonType=YESNO", platform::IDYES},
        {u"-buttonType=YESNO -defaultButton=2", platform::IDNO},
        {u"-buttonType=YESNO -defaultButton=3", platform::IDCANCEL},
    };
    writeParameterFile("");
    for (const auto& c : cases) {
        freshAppState();
        ASSERT_TRUE(prepareRun(nullptr, c.options));
        EXPECT_EQ(defaultAnswer(), c.expected) << "case " << (&c - cases);
    }
}

}  // namespace
