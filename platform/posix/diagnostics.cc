// SPDX-License-Identifier: MIT
#include "platform/posix/diagnostics.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/common/utf8.h"
#include "platform/common/visible_text.h"

namespace platform {

namespace {

// Set once by prepareStandardError, before any thread.
int errorDescriptor = STDERR_FILENO;
bool errorIsSocket = false;
const char* invokedName = program_invocation_short_name;

}  // namespace

void prepareStandardError() {
    struct stat status;
    if (fstat(STDERR_FILENO, &status) != 0 || S_ISREG(status.st_mode)) return;
    errorIsSocket = S_ISSOCK(status.st_mode);
    if (errorIsSocket) return;
    // A new open file of its own: O_NONBLOCK on the inherited one would reach
    // every other process that shares it. Without /proc, or for a pipe
    // that nobody reads any more, each write waits for room first.
    const int own = open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own >= 0) errorDescriptor = own;
}

bool writeStandardErrorBytes(std::string_view bytes) {
    while (!bytes.empty()) {
        pollfd room{errorDescriptor, POLLOUT, 0};
        const int ready = poll(&room, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready != 1 || (room.revents & POLLOUT) == 0) return false;
        // A pipe with room takes PIPE_BUF bytes at once.
        const size_t size = std::min<size_t>(bytes.size(), PIPE_BUF);
        const ssize_t written =
            errorIsSocket ? send(errorDescriptor, bytes.data(), size, MSG_DONTWAIT | MSG_NOSIGNAL)
                          : write(errorDescriptor, bytes.data(), size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string visibleLine(std::string_view bytes) {
    return encodeUtf8(visibleText(decodeUtf8(bytes), false));
}

void nameProgramAfter(const std::string& invokedPath) {
    // Never released: a line may be written while the process ends.
    if (!invokedPath.empty()) invokedName = strdup(basename(invokedPath.c_str()));
}

std::string programName() {
    return visibleLine(invokedName);
}

void writeDiagnostic(std::string_view text) {
    writeStandardErrorBytes(programName() + ": " + visibleLine(text) + "\n");
}

}  // namespace platform
