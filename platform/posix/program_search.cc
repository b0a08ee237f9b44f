// SPDX-License-Identifier: MIT
#include "platform/posix/program_search.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/dialog_environment.h"

namespace platform {

namespace {

std::string defaultSearchPath() {
    const size_t size = confstr(_CS_PATH, nullptr, 0);
    if (size == 0) return "/usr/bin:/bin";
    std::string path(size, '\0');
    confstr(_CS_PATH, path.data(), size);
    path.resize(size - 1);
    return path;
}

}  // namespace

void setDefaultSearchPathWhenUnset() {
    setForAskletAlone("PATH", defaultSearchPath().c_str());
}

bool isExecutableFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

std::string findOnSearchPath(std::string_view name) {
    const char* variable = getenv("PATH");
    const std::string searchPath = variable ? variable : defaultSearchPath();
    std::string_view entries = searchPath;
    for (;;) {
        const size_t colon = entries.find(':');
        const std::string_view folder = entries.substr(0, colon);
        std::string candidate(folder.empty() ? std::string_view(".") : folder);
        candidate += '/';
        candidate += name;
        if (isExecutableFile(candidate)) return candidate;
        if (colon == std::string_view::npos) return {};
        entries.remove_prefix(colon + 1);
    }
}

}  // namespace platform
