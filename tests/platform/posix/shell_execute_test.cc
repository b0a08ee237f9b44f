// SPDX-License-Identifier: MIT
// The file queries of the shell layer: attributes and shortcut targets.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/common/utf8.h"
#include "platform/shell_execute.h"

namespace fs = std::filesystem;

namespace {

class ShellFilesTest : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("asklet-shell-" + std::to_string(getpid()));
        fs::create_directories(root / "フォルダ");
    }
    void TearDown() override { fs::remove_all(root); }
    std::u16string path(const std::string& name) {
        return platform::decodeUtf8((root / name).string());
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    std::u16string target(const std::string& name, int size = 260) {
        std::u16string buffer(static_cast<size_t>(size), u'\0');
        platform::SHGetShortcutTarget(path(name).c_str(), buffer.data(), size);
        return buffer.substr(0, buffer.find(u'\0'));
    }
    fs::path root;
};

TEST_F(ShellFilesTest, AttributesTellFoldersFromFiles) {
    write("file.txt", "x");
    EXPECT_EQ(platform::GetFileAttributesW(path("フォルダ").c_str()),
              platform::FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(
        platform::GetFileAttributesW(path("file.txt").c_str()) & platform::FILE_ATTRIBUTE_DIRECTORY,
        0u);
    EXPECT_EQ(platform::GetFileAttributesW(path("missing").c_str()),
              platform::INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(platform::GetFileAttributesW(u""), platform::INVALID_FILE_ATTRIBUTES);
}

TEST_F(ShellFilesTest, ShortcutTargetsComeFromTheTextForm) {
    write("tool.lnk", "22#\"/usr/bin/tool\" -x y\r\n");
    write("other.lnk", "not a shortcut");
    mkfifo((root / "fifo.lnk").c_str(), 0600);  // must neither block nor be read
    EXPECT_EQ(target("tool.lnk"), u"\"/usr/bin/tool\" -x y");
    EXPECT_EQ(target("other.lnk"), u"");
    EXPECT_EQ(target("missing.lnk"), u"");
    EXPECT_EQ(target("フォルダ"), u"");
    EXPECT_EQ(target("fifo.lnk"), u"");
}

TEST_F(ShellFilesTest, ALongTargetIsCutToTheBufferWithItsTerminator) {
    write("long.lnk", "9#/usr/bin/tool");
    EXPECT_EQ(target("long.lnk", 6), u"/usr/");
}

}  // namespace
