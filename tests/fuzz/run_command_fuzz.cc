// SPDX-License-Identifier: MIT
// runCommand, with the shortcut split, on the fake platform.
#include <algorithm>

#include "fake/platform_fake.h"
#include "fuzz_input.h"
#include "launch/command_launcher.h"
#include "platform/shell_execute.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte gives the length of the command; the rest is its shortcut's target.
    if (size < 1) return 0;
    const size_t commandSize = std::min<size_t>(data[0], size - 1);
    const std::u16string command = utf8Text(data + 1, commandSize);
    const std::u16string target = utf8Text(data + 1 + commandSize, size - 1 - commandSize);

    platform::fake::reset();
    platform::fake::setShortcutTarget(command, target);
    if (!command.empty() && command.front() == u'/') {
        platform::fake::setFileAttributes(
            trimLineEnds(command.substr(0, command.find(u'|')), u"\r\n"),
            platform::FILE_ATTRIBUTE_DIRECTORY);
    }
    const int result = runCommand(command);

    const auto requests = platform::fake::callsOf(platform::fake::CallKind::shellExecute);
    FUZZ_CHECK(requests.size() <= 1);
    FUZZ_CHECK(result == 1);  // nothing to start, or the fake shell's acceptance
    for (const auto& request : requests) {
        FUZZ_CHECK(!request.file.empty());
        FUZZ_CHECK(!request.parametersNull);
        FUZZ_CHECK(request.otherFieldsZero);
        FUZZ_CHECK(request.cbSize == sizeof(platform::SHELLEXECUTEINFO));
        // What the shell gets stands in the command or in the shortcut's target.
        FUZZ_CHECK(request.file == platform::fileBrowserName ||
                   command.find(request.file) != std::u16string::npos ||
                   target.find(request.file) != std::u16string::npos);
    }
    return 0;
}
