#include "platform/module-posix.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "params/text_decoding.h"
#include "platform/module.h"

namespace platform {

const WCHAR pathSeparator = u'/';

namespace {

constexpr const char* selfExecutable = "/proc/self/exe";

bool isExecutableFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The first PATH entry that holds an executable `name`; an empty entry is the
// working directory, as the shell has it.
std::string findOnSearchPath(std::string_view name) {
    const char* searchPath = getenv("PATH");
    std::string_view entries = searchPath ? searchPath : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        const size_t colon = entries.find(':');
        std::string candidate(entries.substr(0, colon));
        if (candidate.empty()) candidate = ".";
        candidate += '/';
        candidate += name;
        if (isExecutableFile(candidate)) return candidate;
        if (colon == std::string_view::npos) return {};
        entries.remove_prefix(colon + 1);
    }
}

bool isRunningExecutable(const std::string& path) {
    struct stat candidate, running;
    return stat(path.c_str(), &candidate) == 0 && stat(selfExecutable, &running) == 0 &&
           candidate.st_dev == running.st_dev && candidate.st_ino == running.st_ino;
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

std::string invokedProgramPath(const char* argv0) {
    const std::string_view invoked = argv0 ? argv0 : "";
    std::string path;
    if (invoked.find('/') != std::string_view::npos) {
        path = invoked;
    } else if (!invoked.empty()) {
        path = findOnSearchPath(invoked);
    }
    if (!path.empty() && path.back() != '/' && isRunningExecutable(path)) {
        path = withResolvedFolder(path);
        if (!path.empty()) return path;
    }
    return runningExecutable();
}

ModuleInstance moduleOfInvocation(const char* argv0) {
    return {decodeUtf8(invokedProgramPath(argv0))};
}

DWORD GetModuleFileNameW(HINSTANCE instance, WCHAR* buffer, DWORD size) {
    if (size == 0) return 0;
    const std::u16string path = instance ? static_cast<const ModuleInstance*>(instance)->path
                                         : decodeUtf8(runningExecutable());
    const size_t length = std::min<size_t>(path.size(), size - 1);
    std::copy_n(path.begin(), length, buffer);
    buffer[length] = 0;
    return path.size() < size ? static_cast<DWORD>(path.size()) : size;
}

}  // namespace platform
