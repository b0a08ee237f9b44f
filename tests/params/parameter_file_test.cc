// SPDX-License-Identifier: MIT
// Where the parameter file lies, and how its lines combine with the command line.
#include <gtest/gtest.h>

#include "app/app_main.h"
#include "app/app_state.h"
#include "fake/platform_fake.h"
#include "params/parameter_parser.h"
#include "support/fake_run.h"

namespace {

TEST(ParameterFilePathTest, DefaultFileIsNamedAfterTheProgramBesideIt) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"\\Apps\\Asklet.exe", u"\\Apps\\AskletParam.txt"},
        {u"\\Apps\\Asklet.old.exe", u"\\Apps\\Asklet.oldParam.txt"},
        {u"\\Tools.old\\runner", u"\\Tools.old\\runnerParam.txt"},
        {u"Asklet.exe", u"AskletParam.txt"},
        {u"\\Apps\\.hidden", u"\\Apps\\Param.txt"},
        {u"\\Apps\\Asklet.", u"\\Apps\\AskletParam.txt"},
    };
    for (const auto& [program, expected] : cases) {
        EXPECT_EQ(resolveParameterFilePath(program, u""), expected);
    }
}

TEST(ParameterFilePathTest, ChosenFileIsAbsoluteOrInTheProgramsFolder) {
    const std::tuple<std::u16string, std::u16string, std::u16string> cases[] = {
        {u"\\Apps\\Asklet.exe", u"other.txt", u"\\Apps\\other.txt"},
        {u"\\Apps\\Asklet.exe", u"sub\\x.txt", u"\\Apps\\sub\\x.txt"},
        {u"\\Apps\\Asklet.exe", u"\\Data\\p.txt", u"\\Data\\p.txt"},
        {u"\\Apps\\Asklet.exe", u"D:\\p.txt", u"D:\\p.txt"},
        {u"\\Apps\\Asklet.exe", u"\\\\server\\share\\p.txt", u"\\\\server\\share\\p.txt"},
        {u"Asklet.exe", u"p.txt", u"Asklet.exe\\p.txt"},
    };
    for (const auto& [program, value, expected] : cases) {
        EXPECT_EQ(resolveParameterFilePath(program, value), expected);
        EXPECT_FALSE(namesWorkingFolderFile(expected)) << std::string(value.begin(), value.end());
    }
}

TEST(ParameterFilePathTest, ADriveWithoutItsBackslashNamesTheWorkingFoldersFileAndStaysAsWritten) {
    for (const std::u16string value : {u"C:x.txt", u"1:x.txt", u"c:", u"C:/x.txt"}) {
        EXPECT_EQ(resolveParameterFilePath(u"\\Apps\\Asklet.exe", value), value);
        EXPECT_TRUE(namesWorkingFolderFile(value)) << std::string(value.begin(), value.end());
    }
}

TEST(ParameterFilePathTest, ProgramFileNameIsTheLastPart) {
    EXPECT_EQ(programFileName(u"\\Apps\\Asklet.exe"), u"Asklet.exe");
    EXPECT_EQ(programFileName(u"Asklet.exe"), u"Asklet.exe");
    EXPECT_EQ(programFileName(u"\\My Apps\\\"a\\b\".exe"), u"\"a\\b\".exe");
}

class ParameterFileTest : public FakeRun {
protected:
    // Fills the parameters as a run does; they stay in the run's record.
    bool prepare(const std::u16string& commandLine) {
        return prepareRun(nullptr, commandLine.c_str());
    }
    const Parameters& parameters() const { return appState().parser.parameters; }
};

TEST_F(ParameterFileTest, CommandLineWinsAndWithinEachSourceTheRuleDiffers) {
    writeParameterFile("-timeout=100\n-caption=A\n-caption=B\n-text=file\n-icon=error\n");
    ASSERT_TRUE(prepare(u"-timeout=3000 -text=x -text=y -icon="));
    EXPECT_EQ(parameters().timeout, 3000u);
    EXPECT_EQ(parameters().caption, u"A") << "the file's first line wins";
    EXPECT_EQ(parameters().text, u"y") << "the command line's last token wins";
    EXPECT_EQ(parameters().icon, int32_t(platform::MB_ICONQUESTION));
    EXPECT_EQ(parameters().newline, u"\\n") << "named nowhere: the default";
}

TEST_F(ParameterFileTest, EmptyValueOnTheCommandLineStillOverridesTheFile) {
    writeParameterFile("-caption=A\n");
    ASSERT_TRUE(prepare(u"-caption="));
    EXPECT_EQ(parameters().caption, u"");
}

TEST_F(ParameterFileTest, LinesAreOptionsOnlyWhenTheyBeginWithOne) {
    writeParameterFile(" -text=indented\n\"-caption=quoted\"\nfree text\n-TEXT=A  \n\n\n");
    ASSERT_TRUE(prepare(u""));
    EXPECT_EQ(parameters().text, u"A  ");
    EXPECT_EQ(parameters().caption, u"Asklet");
}

TEST_F(ParameterFileTest, DoubleQuotedValueRunsOverLinesAndApostrophesDoNot) {
    writeParameterFile("-text=\"Line one\nLine two\"\n-caption='Cap one\nCap two'\n");
    ASSERT_TRUE(prepare(u""));
    EXPECT_EQ(parameters().text, u"Line one\nLine two");
    EXPECT_EQ(parameters().caption, u"Cap one");
}

TEST_F(ParameterFileTest, UnclosedDoubleQuoteSwallowsEveryLaterLine) {
    writeParameterFile("-caption=A\nsay \"hi\n-text=never\n-timeout=1");
    ASSERT_TRUE(prepare(u""));
    EXPECT_EQ(parameters().caption, u"A");
    EXPECT_FALSE(parameters().textGiven);
    EXPECT_EQ(parameters().timeout, 5000u);
}

TEST_F(ParameterFileTest, WindowsLineEndsAndByteOrderMarksWork) {
    writeParameterFile(
        "\xEF\xBB\xBF-buttonType=YESNO\r\n-text=\"Hi\"\r\n-timeout=3000\r\n"
        "-command1=\\Windows\\a.exe|-x\r\n-caption=キャプション");
    ASSERT_TRUE(prepare(u""));
    EXPECT_EQ(parameters().buttonType, int32_t(platform::MB_YESNO));
    EXPECT_EQ(parameters().text, u"Hi");
    EXPECT_EQ(parameters().timeout, 3000u);
    EXPECT_EQ(parameters().command1, u"\\Windows\\a.exe|-x");
    EXPECT_EQ(parameters().caption, u"キャプション");
}

TEST_F(ParameterFileTest, Utf16FileWithJapaneseValues) {
    const std::u16string text = u"-text=日本語のテキスト\r\n-caption=確認\r\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    writeParameterFile(bytes);
    ASSERT_TRUE(prepare(u""));
    EXPECT_EQ(parameters().text, u"日本語のテキスト");
    EXPECT_EQ(parameters().caption, u"確認");
}

TEST_F(ParameterFileTest, ChosenFileReplacesTheDefaultAndTheLastTokenWins) {
    writeParameterFile("-caption=default file\n");
    writeFile(u"other.txt", "-caption=other file\n-paramFile=AskletParam.txt\n");
    ASSERT_TRUE(prepare(u"-paramFile=\\nowhere.txt -paramFile=other.txt"));
    EXPECT_EQ(parameters().caption, u"other file") << "a line cannot choose another file";
    EXPECT_EQ(parameters().paramFile, pathBesideProgram(u"other.txt"));

    for (const std::u16string line : {u"-paramFile=", u"-paramFile=other.txt -paramFile="}) {
        freshAppState();
        ASSERT_TRUE(prepare(line));
        EXPECT_EQ(parameters().caption, u"default file") << "an empty value is the default file";
        EXPECT_EQ(parameters().paramFile, parameterFilePath());
        EXPECT_EQ(appState().parser.record.of(Setting::paramFile).origin.kind,
                  OptionOrigin::Kind::builtIn);
    }
}

TEST_F(ParameterFileTest, AFileNamedByADrivesWorkingFolderIsNeverRead) {
    writeParameterFile("-caption=default file\n");
    // Such a file in the working folder would be read were the name taken as
    // the system takes it.
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::ofstream("C:x.txt") << "-caption=working folder\n";
    const int status = runToEnd(u"-paramFile=C:x.txt", {platform::IDOK, platform::IDOK});
    std::filesystem::current_path(workingFolder);
    EXPECT_EQ(status, exitFailure);
    EXPECT_EQ(parameters().paramFile, u"C:x.txt");
    EXPECT_TRUE(appState().parser.record.fileNamedByWorkingFolder);
    const auto boxes = platform::fake::callsOf(platform::fake::CallKind::messageBox);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, u"パラメータファイル(C:x.txt)からのデータ読み込みに失敗しました");
    EXPECT_EQ(boxes[1].text, u"パラメータファイル(C:x.txt)の解析に失敗しました");
}

TEST_F(ParameterFileTest, EmptyFileIsValid) {
    writeParameterFile("");
    ASSERT_TRUE(prepare(u"-text=cmd"));
    EXPECT_EQ(parameters().text, u"cmd");
    EXPECT_TRUE(platform::fake::callsOf(platform::fake::CallKind::messageBox).empty());
}

}  // namespace
