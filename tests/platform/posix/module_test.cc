// SPDX-License-Identifier: MIT
// The program's full path in the device's buffer.
#include "platform/module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/common/buffer_query.h"
#include "platform/common/utf8.h"
#include "platform/posix/program_path.h"

namespace fs = std::filesystem;

namespace {

// Checks how GetModuleFileNameW copies a module's path, or that of the running program, into the
// caller's buffer. The result tells whether it fit: the path has 12 units, so a size of 13 also
// holds the terminator and 12 comes back, while a size of 8 returns 8 and leaves seven units and a
// terminator.
TEST(ModuleFileNameTest, CutsToTheBufferAndTellsSoWhenThePathDoesNotFit) {
    platform::ModuleInstance module{u"/apps/asklet"};
    char16_t buffer[16];
    EXPECT_EQ(platform::GetModuleFileNameW(&module, buffer, 13), 12u);
    EXPECT_EQ(std::u16string(buffer), u"/apps/asklet");
    EXPECT_EQ(platform::GetModuleFileNameW(&module, buffer, 8), 8u);
    EXPECT_EQ(std::u16string(buffer), u"/apps/a");
}

TEST(ModuleFileNameTest, APathLongerThanTheDevicesLimitComesWhole) {
    platform::ModuleInstance module{u"/" + std::u16string(700, u'd') + u"/ask"};
    // The callback drops the returned length, so queryWholeText can tell only from the buffer that
    // the 705 units did not fit yet.
    const std::u16string path = platform::queryWholeText([&](char16_t* buffer, size_t size) {
        platform::GetModuleFileNameW(&module, buffer, static_cast<platform::DWORD>(size));
    });
    EXPECT_EQ(path, module.path);
}

TEST(ModuleFileNameTest, NullInstanceIsTheRunningExecutable) {
    char16_t buffer[4096];
    platform::GetModuleFileNameW(nullptr, buffer, 4096);
    EXPECT_EQ(std::u16string(buffer),
              platform::decodeUtf8(fs::read_symlink("/proc/self/exe").string()));
}

}  // namespace
