// SPDX-License-Identifier: MIT
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/localized.h"
#include "platform/memory_exhausted.h"
#include "platform/posix/desktop_module.h"
#include "platform/posix/diagnostics.h"
#include "platform/posix/own_places.h"
#include "platform/posix/program_path.h"
#include "platform/posix/trust_rule.h"

namespace platform {

namespace {

constexpr const char* moduleFileName = "asklet-desktop.so";

// Where Asklet itself puts the module, in this order: beside the program's
// own file (links followed), as in the build tree; the installed location;
// the build tree, for a copy of the program built there (own_places.h). The
// last two are compiled in, so that a copy of the program elsewhere still
// finds its module; no other place is looked at.
std::vector<std::string> moduleCandidates() {
    std::vector<std::string> candidates;
    const std::string program = runningExecutable();
    if (!program.empty()) {
        candidates.push_back(program.substr(0, program.rfind('/') + 1) + moduleFileName);
    }
    for (const char* folder : {installedModuleFolder(), buildTreeFolder()}) {
        if (!*folder) continue;
        const std::string candidate = std::string(folder) + "/" + moduleFileName;
        if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end()) {
            candidates.push_back(candidate);
        }
    }
    return candidates;
}

// A path that loads the very file that was checked: its descriptor's, where
// /proc shows it. Without /proc, the path as walked, links resolved, and
// only when nobody else can add or replace anything on the way, sticky
// folders included: nothing can be swapped in before the load, and a check
// after it would be too late, the module's constructors having run. Empty,
// with the reason said, when there is none.
bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

std::string loadablePath(const TrustCheck& trust) {
    struct stat checked;
    if (fstat(trust.descriptor.get(), &checked) != 0) return {};
    const std::string own = "/proc/self/fd/" + std::to_string(trust.descriptor.get());
    struct stat shown;
    if (stat(own.c_str(), &shown) == 0 && sameFile(checked, shown)) return own;
    const TrustCheck closed =
        openTrusted(trust.path, TrustedKind::regularFile, StickyFolders::closed);
    struct stat walked;
    if (closed.found && closed.reason.empty() && fstat(closed.descriptor.get(), &walked) == 0 &&
        sameFile(checked, walked)) {
        return closed.path;
    }
    writeDiagnostic(trust.path + " not loaded: " +
                    (closed.reason.empty() ? trust.path + " changed while it was checked"
                                           : closed.reason + " (no /proc to load it from)"));
    return {};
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
        const TrustCheck trust = openTrusted(candidate);
        if (!trust.found) continue;
        if (!trust.reason.empty()) {
            writeDiagnostic(candidate + " not loaded: " + trust.reason);
            fail(candidate + " is unsafe");
            continue;
        }
        const std::string path = loadablePath(trust);
        if (path.empty()) {
            fail(candidate + " is unsafe");
            continue;
        }
        // Global, as if linked: GTK's own later loads then find its symbols
        // at once, and the process stays about 1 MiB lighter than with a
        // local scope. The module itself exports one symbol only.
        if (void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL)) {
            loaded.module =
                static_cast<const DesktopModule*>(dlsym(library, "askletDesktopModule"));
            if (loaded.module) {
                loaded.module->useDiagnostics(writeDiagnostic);
                loaded.module->useEndForLackOfMemory(endForLackOfMemory);
                loaded.module->useLocalized(localized);
                return loaded;
            }
        }
        fail(dlerror());
    }
    if (loaded.failure.empty()) loaded.failure = std::string(moduleFileName) + " is not installed";
    // Said once: without it there are no GTK boxes, only terminal ones.
    writeDiagnostic(std::string(localized("no desktop module")) + ": " + loaded.failure);
    return loaded;
}

}  // namespace

const DesktopModule* desktopModule(std::string& failure) {
    static const LoadedModule loaded = load();
    if (!loaded.module) failure = loaded.failure;
    return loaded.module;
}

}  // namespace platform
