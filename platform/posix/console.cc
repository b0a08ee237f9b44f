// SPDX-License-Identifier: MIT
// Standard output and standard error on POSIX: UTF-8, written at once, so
// that nothing waits in a buffer when the process ends with _exit. Standard
// error never holds the run up (platform/posix/diagnostics.h).
#include "platform/console.h"

#include <unistd.h>

#include "platform/common/utf8.h"
#include "platform/posix/descriptor_write.h"
#include "platform/posix/diagnostics.h"

namespace platform {

bool hasStandardStreams() {
    return true;
}

bool reachStandardStreams() {
    return true;
}

bool writeStandardOutput(std::u16string_view text) {
    return writeBytes(STDOUT_FILENO, encodeUtf8(text));
}

bool writeStandardError(std::u16string_view text) {
    return writeStandardErrorBytes(encodeUtf8(text));
}

}  // namespace platform
