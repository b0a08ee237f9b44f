// SPDX-License-Identifier: MIT
// The trust rule on paths through links and folders: what is walked, and
// which part fails.
#include "platform/posix/trust_rule.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class TrustRuleTest : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("asklet-trust-" + std::to_string(getpid()));
        fs::create_directories(root / "real" / "dir");
        chmod(root.c_str(), 0755);
        chmod((root / "real").c_str(), 0755);
        chmod((root / "real" / "dir").c_str(), 0755);
        std::ofstream(file()) << "-timeout=0\n";
        chmod(file().c_str(), 0644);
    }
    void TearDown() override { fs::remove_all(root); }
    std::string file() const { return (root / "real" / "dir" / "file").string(); }
    platform::TrustCheck check(const std::string& name) const {
        return platform::openTrusted((root / name).string());
    }
    fs::path root;
};

TEST_F(TrustRuleTest, LinksAreFollowedToTheFileThatIsChecked) {
    const struct {
        const char* link;
        std::string target;
        bool found;
        std::string reason;  // empty: the file is trusted, found at file()
    } cases[] = {
        {"relative", "real/dir/file", true, ""},
        {"dots", "real/./dir/../dir//file", true, ""},
        {"chain", "relative", true, ""},
        {"absolute", file(), true, ""},
        {"folder", "real/dir", true, " is no regular file"},
        {"dangling", "missing", false, ""},
        {"loop", "loop", false, ""},
        {"through a file", "real/dir/file/x", false, ""},
    };
    for (const auto& c : cases) fs::create_symlink(c.target, root / c.link);
    for (const auto& c : cases) {
        const platform::TrustCheck trust = check(c.link);
        EXPECT_EQ(trust.found, c.found) << c.link;
        // A path not found is never trusted: there is nothing to read.
        EXPECT_EQ(bool(trust.descriptor), c.found && c.reason.empty()) << c.link;
        if (!c.found) continue;
        if (c.reason.empty()) {
            EXPECT_EQ(trust.reason, "") << c.link;
            EXPECT_EQ(trust.path, file()) << c.link;
            char first = 0;
            EXPECT_EQ(read(trust.descriptor.get(), &first, 1), 1) << c.link;
            EXPECT_EQ(first, '-') << c.link;
        } else {
            EXPECT_NE(trust.reason.find(c.reason), std::string::npos) << c.link << trust.reason;
        }
    }
}

TEST_F(TrustRuleTest, OthersMayWriteOnlyAStickyFolder) {
    const fs::path real = root / "real";
    chmod(real.c_str(), 0777);
    EXPECT_EQ(check("real/dir/file").reason, real.string() + " may be written by others");
    chmod(real.c_str(), 01777);
    EXPECT_EQ(check("real/dir/file").reason, "");
    chmod(file().c_str(), 0646);
    EXPECT_EQ(check("real/dir/file").reason, file() + " may be written by others");
    chmod(file().c_str(), 01666);  // a sticky file is no sticky folder
    EXPECT_EQ(check("real/dir/file").reason, file() + " may be written by others");
    chmod(file().c_str(), 0644);
    // Where nothing may be added by others, not even a sticky folder will do.
    const platform::TrustCheck closed = platform::openTrusted(
        file(), platform::TrustedKind::regularFile, platform::StickyFolders::closed);
    EXPECT_EQ(closed.reason, real.string() + " may be written by others");
    EXPECT_FALSE(closed.descriptor);
}

TEST_F(TrustRuleTest, AFolderIsOpenedAsAPathWhenAskedFor) {
    const platform::TrustCheck folder =
        platform::openTrusted((root / "real/dir").string(), platform::TrustedKind::folder);
    EXPECT_EQ(folder.reason, "");
    EXPECT_TRUE(folder.descriptor);
    EXPECT_EQ(platform::openTrusted(file(), platform::TrustedKind::folder).reason,
              file() + " is no folder");
}

TEST_F(TrustRuleTest, AnotherUsersLinkOrFolderOnTheWayFails) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
    constexpr uid_t nobody = 65534;
    fs::create_symlink("real/dir/file", root / "link");
    ASSERT_EQ(lchown((root / "link").c_str(), nobody, nobody), 0);
    EXPECT_EQ(check("link").reason, (root / "link").string() + " belongs to user 65534");
    ASSERT_EQ(chown((root / "real").c_str(), nobody, nobody), 0);
    // The reason named is the one nearest the file.
    EXPECT_EQ(check("real/dir/file").reason, (root / "real").string() + " belongs to user 65534");
    ASSERT_EQ(chown(file().c_str(), nobody, nobody), 0);
    EXPECT_EQ(check("real/dir/file").reason, file() + " belongs to user 65534");
}

}  // namespace
