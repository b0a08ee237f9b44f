// SPDX-License-Identifier: MIT
#include "platform/posix/program_path.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "platform/posix/program_search.h"

namespace platform {

namespace {

constexpr const char* selfExecutable = "/proc/self/exe";

enum class Identity { running, other, unknown };

// Whether `path` is the running program's file: another when it names
// nothing, unknown when either file cannot be looked at, so that a failed
// look never makes the program another one.
Identity identityOf(const std::string& path) {
    struct stat candidate, running;
    if (stat(path.c_str(), &candidate) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? Identity::other : Identity::unknown;
    }
    if (stat(selfExecutable, &running) != 0) return Identity::unknown;
    return candidate.st_dev == running.st_dev && candidate.st_ino == running.st_ino
               ? Identity::running
               : Identity::other;
}

// The path with its folders resolved and its last part kept as it stands.
std::string withResolvedFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    char* resolved = realpath(folder.c_str(), nullptr);
    if (!resolved) return {};
    std::string result(resolved);
    free(resolved);
    if (result.back() != '/') result += '/';
    result += path.substr(slash + 1);
    return result;
}

}  // namespace

std::string runningExecutable() {
    std::string path(PATH_MAX, '\0');
    const ssize_t length = readlink(selfExecutable, path.data(), path.size());
    path.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return path;
}

std::string runningExecutableFolder() {
    const std::string program = runningExecutable();
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

std::string invokedProgramPath(const char* argv0) {
    const std::string_view invoked = argv0 ? argv0 : "";
    // Without /proc the running program cannot be recognised: a path is then
    // taken as the invocation gives it, and a bare name, which PATH may
    // resolve to another file than the one running, gives no path at all.
    const std::string running = runningExecutable();
    std::string path;
    if (invoked.find('/') != std::string_view::npos) {
        path = invoked;
    } else if (!invoked.empty() && !running.empty()) {
        path = findOnSearchPath(invoked);
    }
    if (path.empty() || path.back() == '/') return running;
    const Identity identity = running.empty() ? Identity::running : identityOf(path);
    if (identity == Identity::other) return running;
    // The running program's file, or one that cannot be told from it: its
    // path is unknown, never another program's.
    return identity == Identity::running ? withResolvedFolder(path) : std::string();
}

}  // namespace platform
