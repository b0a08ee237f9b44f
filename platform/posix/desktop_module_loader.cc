#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/localized.h"
#include "platform/posix/desktop_module.h"
#include "platform/posix/program_path.h"

namespace platform {

namespace {

constexpr const char* moduleFileName = "asklet-desktop.so";

// Where Asklet itself puts the module, in this order: beside the program's
// own file (links followed), as in the build tree; the installed location;
// the build tree, for a copy of the program built there. The last two are
// compiled in, so that a copy of the program elsewhere still finds its
// module; no other place is looked at.
std::vector<std::string> moduleCandidates() {
    std::vector<std::string> candidates;
    const std::string program = runningExecutable();
    if (!program.empty()) {
        candidates.push_back(program.substr(0, program.rfind('/') + 1) + moduleFileName);
    }
    for (const char* folder : {ASKLET_INSTALLED_MODULE_FOLDER, ASKLET_BUILD_MODULE_FOLDER}) {
        const std::string candidate = std::string(folder) + "/" + moduleFileName;
        if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end()) {
            candidates.push_back(candidate);
        }
    }
    return candidates;
}

// Why the file at `path` (links resolved) is no code to load: it, or a folder
// above it, belongs to another user than root and the one running Asklet, or
// others may write to it. A sticky folder such as /tmp is safe above what is
// root's or the user's own, as no one else can replace that. Empty when the
// file may be loaded.
std::string unsafeReason(const std::string& path) {
    const uid_t user = geteuid();
    std::string current = path;
    for (bool isFile = true;; isFile = false) {
        struct stat status;
        if (lstat(current.c_str(), &status) != 0) return current + ": " + strerror(errno);
        if (isFile && !S_ISREG(status.st_mode)) return current + " is no regular file";
        if (status.st_uid != 0 && status.st_uid != user) {
            return current + " belongs to user " + std::to_string(status.st_uid);
        }
        const bool sticky = !isFile && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX);
        if ((status.st_mode & (S_IWGRP | S_IWOTH)) && !sticky) {
            return current + " may be written by others";
        }
        if (current == "/") return {};
        const size_t slash = current.rfind('/');
        current = slash == 0 ? "/" : current.substr(0, slash);
    }
}

struct LoadedModule {
    const DesktopModule* module = nullptr;
    std::string failure;
};

LoadedModule load() {
    LoadedModule loaded;
    auto fail = [&](const std::string& reason) {
        loaded.failure += (loaded.failure.empty() ? "" : "; ") + reason;
    };
    for (const std::string& candidate : moduleCandidates()) {
        char* resolved = realpath(candidate.c_str(), nullptr);
        if (!resolved) {
            if (errno != ENOENT && errno != ENOTDIR) fail(candidate + ": " + strerror(errno));
            continue;
        }
        const std::string path = resolved;
        free(resolved);
        if (const std::string reason = unsafeReason(path); !reason.empty()) {
            fprintf(stderr, "asklet: %s not loaded: %s\n", candidate.c_str(), reason.c_str());
            fail(candidate + " is unsafe");
            continue;
        }
        // Global, as if linked: GTK's own later loads then find its symbols
        // at once, and the process stays about 1 MiB lighter than with a
        // local scope. The module itself exports one symbol only.
        if (void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL)) {
            loaded.module =
                static_cast<const DesktopModule*>(dlsym(library, "askletDesktopModule"));
            if (loaded.module) return loaded;
        }
        fail(dlerror());
    }
    if (loaded.failure.empty()) loaded.failure = std::string(moduleFileName) + " is not installed";
    // Said once: without it there are no GTK boxes, only terminal ones.
    fprintf(stderr, "asklet: %s: %s\n", localized("no desktop module"), loaded.failure.c_str());
    return loaded;
}

}  // namespace

const DesktopModule* desktopModule(std::string& failure) {
    static const LoadedModule loaded = load();
    if (!loaded.module) failure = loaded.failure;
    return loaded.module;
}

}  // namespace platform
