// SPDX-License-Identifier: MIT
// --check: the parameters as a run would take them, and its result.
#include <gtest/gtest.h>

#include "app/app_main.h"
#include "fake/platform_fake.h"
#include "support/fake_run.h"

namespace {

using platform::fake::CallKind;
using platform::fake::callsOf;

using CheckTest = FakeRun;

TEST_F(CheckTest, CleanParametersReportEverySettingAndSucceed) {
    writeParameterFile(
        "A comment.\n-buttonType=YESNO\n\n-defaultButton=2\n"
        "-command2=\\Windows\\two.exe|-x\n");
    EXPECT_EQ(runToEnd(u"--check -timeout=30000 -caption=Backup", {}), exitSuccess);
    EXPECT_EQ(platform::fake::standardOutput(),
              u"Parameter file: " + parameterFilePath() +
                  u"\n"
                  u"Settings:\n"
                  u"  -buttonType=YESNO   (parameter file, line 2)\n"
                  u"  -defaultButton=2   (parameter file, line 4)\n"
                  u"  -icon=QUESTION   (default)\n"
                  u"  -text=よろしいですか？   (default)\n"
                  u"  -newline=\\n   (default)\n"
                  u"  -caption=Backup   (command line)\n"
                  u"  -timeout=30000   (command line)\n"
                  u"  -command1=   (default)\n"
                  u"  -command2=\\Windows\\two.exe|-x   (parameter file, line 5)\n"
                  u"  -paramFile=" +
                  parameterFilePath() +
                  u"   (default)\n"
                  u"Buttons: Yes, No; preselected: No\n"
                  u"Timeout: after 30000 ms the answer is No, which starts "
                  u"-command2=\\Windows\\two.exe|-x\n"
                  u"No warnings.\n");
    EXPECT_TRUE(callsOf(CallKind::messageBox).empty());
    EXPECT_TRUE(callsOf(CallKind::createThread).empty());
}

TEST_F(CheckTest, TimeoutLineTellsWhatATimeoutStarts) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"-command1=a.exe",
         u"Timeout: after 5000 ms the answer is OK, which starts -command1=a.exe"},
        {u"", u"Timeout: after 5000 ms the answer is OK; -command1= is empty, so nothing starts"},
        {u"-buttonType=OKCANCEL -defaultButton=2",
         u"Timeout: after 5000 ms the answer is Cancel, which starts nothing"},
        {u"-timeout=4294967295",
         u"Timeout: none (4294967295 ms never passes); only an answer ends the prompt"},
    };
    writeParameterFile("");
    for (const auto& [options, expected] : cases) {
        platform::fake::reset();
        freshAppState();
        platform::fake::setModulePath(programPath());
        EXPECT_EQ(runToEnd(u"--check " + options, {}), exitSuccess);
        EXPECT_NE(platform::fake::standardOutput().find(u"\n" + expected + u"\n"),
                  std::u16string::npos)
            << platform::fake::standardOutput().size();
    }
}

TEST_F(CheckTest, AProgramNamedWithoutAFolderIsNamedByTheFileThatStarts) {
    platform::fake::setStartedFile(u"notepad", u"C:\\Windows\\system32\\notepad.exe");
    writeParameterFile("-command1=notepad|a.txt\n");
    EXPECT_EQ(runToEnd(u"--check", {}), exitSuccess);
    const std::u16string output = platform::fake::standardOutput();
    EXPECT_NE(output.find(u"\n-command1= starts C:\\Windows\\system32\\notepad.exe\nNo warnings."),
              std::u16string::npos)
        << std::string(output.begin(), output.end());
}

TEST_F(CheckTest, WarningsAreListedAndFail) {
    writeParameterFile("-comand1=x\n-buttonType=OK\n-defaultButton=3\n");
    EXPECT_EQ(runToEnd(u"--check", {}), exitFailure);
    const std::u16string report = platform::fake::standardOutput();
    EXPECT_NE(report.find(u"Buttons: OK; preselected: button 3, which the box does not have\n"),
              std::u16string::npos);
    EXPECT_NE(report.find(u"Warnings:\n  " + parameterFilePath() +
                          u":1: -comand1=x names no option and is ignored\n  " +
                          parameterFilePath() + u":3: -defaultButton=3 preselects"),
              std::u16string::npos)
        << "and --check itself is no warning";
    EXPECT_EQ(platform::fake::standardError(), u"") << "said once, in the report";
}

TEST_F(CheckTest, EachValueIsCutAndShownVisiblySoThatEverySettingAndWarningFits) {
    writeParameterFile("-text=" + std::string(300000, 'x') +
                       "\n-command1=\xE2\x80\xAE"  // U+202E
                       "fdp.exe|a\n-comand2=x\n");
    EXPECT_EQ(runToEnd(u"--check -caption=\u200F\u061Cok", {}), exitFailure);
    const std::u16string report = platform::fake::standardOutput();
    EXPECT_LT(report.size(), 3000u);
    for (const std::u16string& line :
         {u"  -text=" + std::u16string(80, u'x') +
              u"... (300000 characters in all)   (parameter "
              u"file, line 1)\n",
          std::u16string(u"  -caption=<U+200F><U+061C>ok   (command line)\n"),
          std::u16string(u"  -command1=<U+202E>fdp.exe|a   (parameter file, line 2)\n"),
          u"  -paramFile=" + parameterFilePath() + u"   (default)\n",
          std::u16string(u"which starts -command1=<U+202E>fdp.exe|a\n"),
          std::u16string(u":3: -comand2=x names no option and is ignored\n")}) {
        EXPECT_NE(report.find(line), std::u16string::npos) << std::string(line.begin(), line.end());
    }
}

template <class Text>
Text repeated(const Text& part, int times) {
    Text text;
    for (int n = 0; n < times; ++n) text += part;
    return text;
}

// A box wraps a line only at its blanks: a value is cut at 200 characters,
// and inside a run without a blank at 80 as shown, a control counting as its
// name.
TEST_F(CheckTest, ARunWithoutABlankIsCutShorterThanAValueWithBlanks) {
    writeParameterFile("-text=" + std::string(40, 'w') + " " + std::string(300, 'x') +
                       "\n-caption=" + repeated<std::string>("word ", 60) +
                       "\n-command2=" + repeated<std::string>("\xE2\x80\xAE", 30) + "\n");
    EXPECT_EQ(runToEnd(u"--check", {}), exitSuccess);
    const std::u16string report = platform::fake::standardOutput();
    for (const std::u16string& line :
         {u"  -text=" + std::u16string(40, u'w') + u" " + std::u16string(80, u'x') +
              u"... (341 characters in all)   (parameter file, line 1)\n",
          u"  -caption=" + repeated<std::u16string>(u"word ", 40) +
              u"... (300 characters in all)   (parameter file, line 2)\n",
          u"  -command2=" + repeated<std::u16string>(u"<U+202E>", 10) +
              u"... (30 characters in all)   (parameter file, line 3)\n"}) {
        EXPECT_NE(report.find(line), std::u16string::npos) << std::string(line.begin(), line.end());
    }
}

TEST_F(CheckTest, UnreadableFileGivesTheTwoMessagesWithoutBoxes) {
    EXPECT_EQ(runToEnd(u"--check -bogus", {}), exitFailure);
    const std::u16string path = parameterFilePath();
    EXPECT_EQ(platform::fake::standardOutput(),
              u"Parameter file: " + path +
                  u"\n"
                  u"The parameter file cannot be read; a run shows these messages and starts "
                  u"nothing:\n"
                  u"  パラメータファイル(" +
                  path +
                  u")からのデータ読み込みに失敗しました\n"
                  u"  パラメータファイル(" +
                  path +
                  u")の解析に失敗しました\n"
                  u"the parameter file " +
                  path +
                  u" cannot be read: No such file or directory\n"
                  u"Warnings:\n"
                  u"  command line: \"-bogus\" is no option and is ignored; an option is written "
                  u"-name=value\n");
    EXPECT_TRUE(callsOf(CallKind::messageBox).empty());
}

TEST_F(CheckTest, UnreadableFileWithoutWarningsEndsWithItsReason) {
    EXPECT_EQ(runToEnd(u"--check", {}), exitFailure);
    const std::u16string report = platform::fake::standardOutput();
    EXPECT_EQ(report.find(u"No warnings."), std::u16string::npos) << "under an unreadable file";
    const std::u16string reason = u"cannot be read: No such file or directory\n";
    EXPECT_EQ(report.substr(report.size() - reason.size()), reason);
}

// Characters beyond the first plane are one character each, not two halves.
TEST_F(CheckTest, AValuesLengthCountsCharacters) {
    writeParameterFile("-text=" + repeated<std::string>("\xF0\x9F\x98\x80 ", 199) + "\n");
    EXPECT_EQ(runToEnd(u"--check", {}), exitSuccess);
    EXPECT_NE(platform::fake::standardOutput().find(u"(398 characters in all)"),
              std::u16string::npos)
        << "199 emoji and 199 blanks";
}

TEST_F(CheckTest, AFileNamedByADrivesWorkingFolderIsUnreadableForItsReason) {
    writeParameterFile("");
    EXPECT_EQ(runToEnd(u"--check -paramFile=C:x.txt", {}), exitFailure);
    EXPECT_NE(platform::fake::standardOutput().find(
                  u"  パラメータファイル(C:x.txt)の解析に失敗しました\n"
                  u"the parameter file C:x.txt cannot be read: a drive without a backslash after "
                  u"it names a file in that drive's working folder, which is never read; write "
                  u"the whole path (C:\\...) or a name in the program's folder\n"),
              std::u16string::npos)
        << platform::fake::standardOutput().size();
}

TEST_F(CheckTest, OnlyTheCheckTellsOfASettingGivenAgain) {
    writeParameterFile("-caption=A\n-caption=B\n");
    EXPECT_EQ(runToEnd(u"--check", {}), exitFailure);
    EXPECT_NE(platform::fake::standardOutput().find(
                  u"Warnings:\n  " + parameterFilePath() +
                  u":2: -caption= is given again and ignored: line 1 gave it"),
              std::u16string::npos);
    platform::fake::reset();
    freshAppState();
    platform::fake::setModulePath(programPath());
    runToEnd(u"", {platform::IDOK});
    EXPECT_EQ(platform::fake::standardError(), u"") << "a run does not look";
}

TEST_F(CheckTest, WithoutStandardStreamsTheReportIsAWarningBox) {
    platform::fake::setHasStandardStreams(false);
    writeParameterFile("-comand1=x\n");
    EXPECT_EQ(runToEnd(u"--check", {platform::IDOK}), exitFailure);
    const auto boxes = callsOf(CallKind::messageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, platform::MB_OK | platform::MB_ICONWARNING);
    EXPECT_NE(boxes[0].text.find(u":1: -comand1=x names no option"), std::u16string::npos);
}

}  // namespace
