// SPDX-License-Identifier: MIT
#include "launch/command_launcher.h"

#include <gtest/gtest.h>

#include "fake/platform_fake.h"

namespace {

using platform::fake::CallKind;

struct Request {
    std::u16string file, parameters;
    bool operator==(const Request&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Request& r) {
    return out << std::string(r.file.begin(), r.file.end()) << " | "
               << std::string(r.parameters.begin(), r.parameters.end());
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::fake::reset();
        platform::fake::setFileAttributes(u"\\My Documents", platform::FILE_ATTRIBUTE_DIRECTORY);
        platform::fake::setFileAttributes(u"\\Windows\\notes.exe", 0x20);
    }
    void TearDown() override { platform::fake::reset(); }

    // The one shell request that the command gives, if any.
    std::vector<Request> requestsOf(const std::u16string& command, int expectedResult = 1) {
        platform::fake::reset();
        SetUp();
        for (const auto& [shortcut, target] : shortcuts) {
            platform::fake::setShortcutTarget(shortcut, target);
        }
        EXPECT_EQ(runCommand(command), expectedResult);
        std::vector<Request> requests;
        for (const auto& call : platform::fake::callsOf(CallKind::shellExecute)) {
            EXPECT_EQ(call.cbSize, sizeof(platform::SHELLEXECUTEINFO));
            EXPECT_TRUE(call.otherFieldsZero);
            EXPECT_FALSE(call.parametersNull);
            requests.push_back({call.file, call.parameters});
        }
        return requests;
    }

    std::vector<std::pair<std::u16string, std::u16string>> shortcuts;
};

TEST_F(LauncherTest, CommandGrammar) {
    const std::pair<std::u16string, std::vector<Request>> cases[] = {
        {u"", {}},
        {u"\\Windows\\notes.exe|\\My Documents\\list.txt",
         {{u"\\Windows\\notes.exe", u"\\My Documents\\list.txt"}}},
        {u"notes.exe|-a|-b", {{u"notes.exe", u"-a|-b"}}},
        {u"notes.exe | -a", {{u"notes.exe ", u" -a"}}},
        {u"\\Windows\\notes.exe|", {{u"\\Windows\\notes.exe", u""}}},
        {u"|-a", {}},
        {u"\\Windows\\notes.exe", {{u"\\Windows\\notes.exe", u""}}},
        {u"\\Windows\\Start Menu\\Notes.LNK", {{u"\\Windows\\Start Menu\\Notes.LNK", u""}}},
        {u"\\Windows\\Start Menu\\Notes.lnk|-x", {{u"\\Windows\\Start Menu\\Notes.lnk", u"-x"}}},
        {u"lnk", {{u"lnk", u""}}},
        {u"a.lnk\r\n", {{u"a.lnk", u""}}},
        {u"notes.exe\r\n|-a\r\n", {{u"notes.exe", u"-a\r\n"}}},
        {u"\r\n", {{u"\r\n", u""}}},
        {u"\\My Documents", {{u"fexplore", u"\\My Documents"}}},
        {u"\\My Documents|-x", {{u"fexplore", u"\\My Documents"}}},
        {u"\\My Documents\r\n", {{u"fexplore", u"\\My Documents"}}},
        {std::u16string(u"\0x.exe|-a", 9), {}},
        {std::u16string(u"x.exe\r\n\0y", 9), {{u"x.exe", u""}}},
    };
    for (const auto& [command, expected] : cases) {
        EXPECT_EQ(requestsOf(command), expected) << std::string(command.begin(), command.end());
    }
}

TEST_F(LauncherTest, ShortcutTargetIsSplitByItsQuotes) {
    const std::u16string lnk = u"\\Windows\\Start Menu\\Notes.lnk";
    const std::pair<std::u16string, std::vector<Request>> cases[] = {
        {u"\"\\Program Files\\Notes\\notes.exe\"   -new -x",
         {{u"\\Program Files\\Notes\\notes.exe", u"-new -x"}}},
        {u"\\Windows\\notes.exe -new", {{u"\\Windows\\notes.exe -new", u""}}},
        {u"\"\\Program Files\\Notes\\notes.exe", {{u"\\Program Files\\Notes\\notes.exe", u""}}},
        {u"\"a.exe\"   ", {{u"a.exe", u""}}},
        {u"\"a.exe\" \t-x", {{u"a.exe", u"\t-x"}}},
        {u" \"a.exe\" -x", {{u" \"a.exe\" -x", u""}}},
        {u"\"\" -x", {}},
        {u"a.exe|-x", {{u"a.exe|-x", u""}}},
        {u"\\Other.lnk", {{u"\\Other.lnk", u""}}},
        {u"\\My Documents", {{u"fexplore", u"\\My Documents"}}},
        {u"", {}},
    };
    for (const auto& [target, expected] : cases) {
        shortcuts = {{lnk, target}};
        EXPECT_EQ(requestsOf(lnk), expected) << std::string(target.begin(), target.end());
    }
    shortcuts.clear();
    EXPECT_EQ(requestsOf(u".lnk"), std::vector<Request>{}) << "an unresolved shortcut";
}

TEST_F(LauncherTest, ShortcutTargetLongerThanTheDevicesBufferIsTakenWhole) {
    const std::u16string target = u"\\" + std::u16string(600, u'x') + u".exe";
    shortcuts = {{u"long.lnk", u"\"" + target + u"\" -a"}};
    EXPECT_EQ(requestsOf(u"long.lnk"), (std::vector<Request>{{target, u"-a"}}));
}

TEST_F(LauncherTest, RefusedRequestGivesZero) {
    platform::fake::setShellResult(0);
    EXPECT_EQ(runCommand(u"nothing.exe"), 0);
    EXPECT_EQ(launchFile(u"", u"-a"), 1);
}

TEST_F(LauncherTest, LaunchTellsWhatBecameOfTheCommand) {
    const struct {
        const char16_t* command;
        platform::BOOL shellResult;
        LaunchOutcome outcome;
    } cases[] = {
        {u"", 1, LaunchOutcome::nothingToStart},
        {u"|-a", 1, LaunchOutcome::namesNoFile},
        {u"none.lnk", 1, LaunchOutcome::shortcutWithoutTarget},
        {u"\\Windows\\notes.exe", 1, LaunchOutcome::accepted},
        {u"\\My Documents", 1, LaunchOutcome::accepted},
        {u"\\Windows\\notes.exe|-a", 0, LaunchOutcome::refused},
    };
    for (const auto& c : cases) {
        platform::fake::setShellResult(c.shellResult);
        EXPECT_EQ(launchCommand(c.command), c.outcome) << "case " << (&c - cases);
    }
}

TEST(TrimLineEndsTest, CutsOnlyTrailingLineEnds) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"a\r\n", u"a"},   {u"a\n\r\n\r", u"a"}, {u"a\r\nb", u"a\r\nb"},
        {u"a \t", u"a \t"}, {u"\r\n", u"\r\n"},   {u"", u""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(trimLineEnds(text, u"\r\n"), expected);
    }
}

}  // namespace
