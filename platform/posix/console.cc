// Standard output and standard error on POSIX: UTF-8, written at once, so
// that nothing waits in a buffer when the process ends with _exit.
#include "platform/console.h"

#include <errno.h>
#include <unistd.h>

#include <string>

#include "platform/utf8.h"

namespace platform {

namespace {

bool writeAll(int descriptor, std::u16string_view text) {
    const std::string bytes = encodeUtf8(text);
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const ssize_t written = write(descriptor, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        rest.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

bool hasStandardStreams() {
    return true;
}

bool writeStandardOutput(std::u16string_view text) {
    return writeAll(STDOUT_FILENO, text);
}

bool writeStandardError(std::u16string_view text) {
    return writeAll(STDERR_FILENO, text);
}

}  // namespace platform
