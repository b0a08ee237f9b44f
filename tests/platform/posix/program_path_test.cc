// SPDX-License-Identifier: MIT
// The program's path as invoked: links keep their own name, folders resolve.
#include "platform/posix/program_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Checks how invokedProgramPath turns argv[0] into a full path. The fixture makes a folder with a
// link to this test's own executable and works from inside it; afterwards it restores the working
// directory and PATH and removes the folder. Names that lead to the running program keep the
// link's name, and the others give the executable's own path.
class InvokedPathTest : public testing::Test {
protected:
    void SetUp() override {
        // Canonical, because the results have their folders resolved and would not match a root
        // reached through a link. The process id keeps runs at the same time apart.
        root = fs::canonical(fs::temp_directory_path()) /
               ("asklet-module-" + std::to_string(getpid()));
        fs::create_directories(root / "bin");
        fs::create_symlink(fs::read_symlink("/proc/self/exe"), root / "bin" / "backup-ask");
        fs::create_directory_symlink(root / "bin", root / "linked-bin");
        savedCwd = fs::current_path();
        fs::current_path(root);
        const char* path = getenv("PATH");
        savedPath = path ? path : "";
    }
    void TearDown() override {
        // Leaves the folder before it is removed.
        fs::current_path(savedCwd);
        setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(root);
    }
    fs::path root, savedCwd;
    std::string savedPath;
};

TEST_F(InvokedPathTest, ResolvesArgvZeroWithoutFollowingTheFinalLink) {
    const std::string link = (root / "bin" / "backup-ask").string();
    // The search has to get past a missing folder and an empty entry, which stands for the current
    // directory, before it reaches bin.
    setenv("PATH", ("/nonexistent::" + (root / "bin").string()).c_str(), 1);
    const struct {
        std::string argv0;
        std::string expected;
    } cases[] = {
        {link, link},
        {"bin/backup-ask", link},
        {"./bin/../bin/backup-ask", link},
        {"linked-bin/backup-ask", link},  // folders resolve, the last part stays
        {"backup-ask", link},             // looked up on PATH
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::invokedProgramPath(c.argv0.c_str()), c.expected) << c.argv0;
    }
}

TEST_F(InvokedPathTest, FallsBackToTheRunningExecutable) {
    const std::string self = fs::canonical("/proc/self/exe").string();
    // Found on PATH, but it leads to another program, so its name must not be taken for this one.
    fs::create_symlink("/bin/true", root / "bin" / "other");
    setenv("PATH", (root / "bin").string().c_str(), 1);
    for (const char* argv0 : {static_cast<const char*>(nullptr), "", "not-on-path", "other",
                              "bin/other", "bin/", "/nonexistent/asklet"}) {
        EXPECT_EQ(platform::invokedProgramPath(argv0), self) << (argv0 ? argv0 : "(null)");
    }
}

}  // namespace
