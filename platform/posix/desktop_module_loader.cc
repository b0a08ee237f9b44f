#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/localized.h"
#include "platform/memory_exhausted.h"
#include "platform/posix/desktop_module.h"
#include "platform/posix/diagnostics.h"
#include "platform/posix/program_path.h"
#include "platform/posix/trust_rule.h"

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
        const TrustCheck trust = checkTrust(candidate);
        if (!trust.found) continue;
        if (!trust.reason.empty()) {
            writeDiagnostic(candidate + " not loaded: " + trust.reason);
            fail(candidate + " is unsafe");
            continue;
        }
        // The file as checked, every link on the way resolved: nothing that
        // another user may change is followed again.
        const std::string& path = trust.path;
        // Global, as if linked: GTK's own later loads then find its symbols
        // at once, and the process stays about 1 MiB lighter than with a
        // local scope. The module itself exports one symbol only.
        if (void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL)) {
            loaded.module =
                static_cast<const DesktopModule*>(dlsym(library, "askletDesktopModule"));
            if (loaded.module) {
                loaded.module->useDiagnostics(writeDiagnostic);
                loaded.module->useEndForLackOfMemory(endForLackOfMemory);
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
