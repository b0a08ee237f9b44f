// SPDX-License-Identifier: MIT
// --help, -h, --version and --check: a text instead of a run.
#include <gtest/gtest.h>

#include "app/app_main.h"
#include "app/requested_action.h"
#include "fake/platform_fake.h"
#include "support/fake_run.h"

namespace {

using platform::fake::CallKind;
using platform::fake::callKinds;
using platform::fake::callsOf;

TEST(RequestedActionTest, OnlyTheFirstArgumentAsksLetterCaseIgnored) {
    const struct {
        TokenList tokens;
        bool helpSwitch;
        RequestedAction expected;
    } cases[] = {
        {{}, true, RequestedAction::run},
        {{u"-text=--help"}, true, RequestedAction::run},
        {{u"-text=a", u"-help"}, true, RequestedAction::run},
        {{u"--version=1", u"-check", u"--helpme"}, true, RequestedAction::run},
        {{u"-HELP"}, false, RequestedAction::help},
        {{u"--HELP"}, false, RequestedAction::help},
        {{u"-H", u"-text=a"}, false, RequestedAction::help},
        {{u"--Version", u"--help"}, false, RequestedAction::version},
        {{u"--cHeck", u"-timeout=0"}, false, RequestedAction::check},
        {{u"-text=a", u"-h"}, true, RequestedAction::run},
        {{u"-timeout=0", u"--check"}, true, RequestedAction::run},
        {{u"/?"}, true, RequestedAction::help},
        {{u"/?"}, false, RequestedAction::run},
        {{u"/h"}, true, RequestedAction::run},
        {{u"-?"}, true, RequestedAction::help},
        {{u"-?"}, false, RequestedAction::run},
        {{u"--Ask", u"-text=a"}, false, RequestedAction::ask},
        {{u"--ASK"}, true, RequestedAction::ask},
        {{u"-text=a", u"--ask"}, false, RequestedAction::run},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(requestedAction(c.tokens, c.helpSwitch), c.expected) << (&c - cases);
    }
}

class TextInsteadOfRunTest : public FakeRun,
                             public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(TextInsteadOfRunTest, ShowsItsTextAndStartsNothing) {
    writeParameterFile("-timeout=0\n-command1=\\Windows\\one.exe\n");
    EXPECT_EQ(runToEnd(GetParam() + std::u16string(u" -timeout=0"), {}), exitSuccess);
    // --check looks at the command it would start, and starts nothing.
    std::vector<CallKind> kinds = callKinds();
    std::erase_if(kinds, [](CallKind kind) {
        return kind == CallKind::fileAttributes || kind == CallKind::startCheck;
    });
    const std::vector<CallKind> onlyThePath{CallKind::moduleFileName};
    EXPECT_EQ(kinds, onlyThePath) << "no thread, no box, no shell request";
    EXPECT_FALSE(platform::fake::standardOutput().empty());
    EXPECT_EQ(platform::fake::standardError(), u"");
}

INSTANTIATE_TEST_SUITE_P(EachWord, TextInsteadOfRunTest,
                         ::testing::Values(u"--help", u"-h", u"-help", u"--version", u"--check",
                                           u"/?", u"-?", u"--HELP", u"--Check"));

TEST_F(FakeRun, RequestWordsAfterTheFirstArgumentAreWarnedAndTheRunGoesOn) {
    writeParameterFile("-command1=\\Windows\\one.exe|-a\n");
    EXPECT_EQ(runToEnd(u"-timeout=0 -h --CHECK /?", {platform::IDOK}), exitSuccess);
    ASSERT_EQ(callsOf(CallKind::shellExecute).size(), 1u) << "a run, not the usage";
    EXPECT_EQ(platform::fake::standardOutput(), u"");
    EXPECT_EQ(platform::fake::standardError(),
              u"Asklet.exe: command line: \"-h\" asks for a text only as the first argument; "
              u"here it is no option and is ignored\n"
              u"Asklet.exe: command line: \"--CHECK\" asks for a text only as the first argument; "
              u"here it is no option and is ignored\n"
              u"Asklet.exe: command line: \"/?\" asks for a text only as the first argument; "
              u"here it is no option and is ignored\n");
}

TEST_F(FakeRun, CheckAppliesTheOptionsAfterIt) {
    writeParameterFile("-timeout=100\n");
    EXPECT_EQ(runToEnd(u"--check -timeout=30", {}), exitSuccess);
    EXPECT_NE(platform::fake::standardOutput().find(u"  -timeout=30   (command line)\n"),
              std::u16string::npos);
}

TEST_F(FakeRun, HelpReadsNoParameterFileAndNamesWhereItIsLookedFor) {
    EXPECT_EQ(runToEnd(u"--help", {}), exitSuccess);
    const std::u16string usage = platform::fake::standardOutput();
    for (std::u16string_view option :
         {u"-buttonType=OK|OKCANCEL|YESNO|YESNOCANCEL", u"-defaultButton=1|2|3", u"-icon=",
          u"-text=", u"-caption=", u"-newline=", u"-timeout=", u"-command1=", u"-command2=",
          u"-paramFile=", u"--check", u"--version", u"(default: 5000)", u"Exit status:", u"128+N",
          u"Asklet.exe \"-text=a -caption=b\" shows the text \"a -caption=b\""}) {
        EXPECT_NE(usage.find(option), std::u16string::npos)
            << std::string(option.begin(), option.end());
    }
    EXPECT_NE(usage.find(u"Parameter file (required): " + parameterFilePath()),
              std::u16string::npos);
}

TEST_F(FakeRun, VersionNamesTheLicence) {
    EXPECT_EQ(runToEnd(u"--version", {}), exitSuccess);
    EXPECT_EQ(platform::fake::standardOutput(),
              u"Asklet.exe (Asklet) " ASKLET_TEST_VERSION
              u"\nMIT licence: free to use, copy, change and pass on, without warranty.\n");
}

TEST_F(FakeRun, WithoutStandardStreamsTheTextIsAMessageBox) {
    platform::fake::setHasStandardStreams(false);
    EXPECT_EQ(runToEnd(u"--help", {platform::IDOK}), exitSuccess);
    const auto boxes = callsOf(CallKind::messageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Asklet.exe");
    EXPECT_EQ(boxes[0].style, platform::MB_OK | platform::MB_ICONINFORMATION);
    EXPECT_NE(boxes[0].text.find(u"Exit status:"), std::u16string::npos);
    EXPECT_EQ(platform::fake::standardOutput(), u"");
    EXPECT_TRUE(callsOf(CallKind::shellExecute).empty());
}

TEST_F(FakeRun, RunWarnsOnStandardErrorAndGoesOnAsBefore) {
    writeParameterFile("-comand1=\\Windows\\x.exe\n-command1=\\Windows\\one.exe\n");
    EXPECT_EQ(runToEnd(u"-butonType=YESNO", {platform::IDOK}), exitSuccess);
    EXPECT_EQ(platform::fake::standardError(),
              u"Asklet.exe: command line: \"-butonType=YESNO\" is no option and is ignored; an "
              u"option is written -name=value\n"
              u"Asklet.exe: " +
                  parameterFilePath() +
                  u":1: -comand1=\\Windows\\x.exe names no option and is ignored\n");
    ASSERT_EQ(callsOf(CallKind::shellExecute).size(), 1u);
    EXPECT_EQ(callsOf(CallKind::shellExecute)[0].file, u"\\Windows\\one.exe");
}

TEST_F(FakeRun, WithoutStandardStreamsARunWarnsNowhere) {
    platform::fake::setHasStandardStreams(false);
    writeParameterFile("-comand1=x\n");
    EXPECT_EQ(runToEnd(u"-butonType=YESNO", {platform::IDOK}), exitSuccess);
    EXPECT_EQ(callsOf(CallKind::messageBox).size(), 1u) << "the prompt alone";
    EXPECT_EQ(platform::fake::standardError(), u"");
}

}  // namespace
