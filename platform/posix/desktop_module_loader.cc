#include <dlfcn.h>
#include <stdio.h>

#include "platform/localized.h"
#include "platform/posix/desktop_module.h"
#include "platform/posix/module.h"

namespace platform {

namespace {

// Where the module lies, relative to the folder of the program's own file
// (links followed): installed, and in the build tree. The folder is taken
// here, not from dlopen's $ORIGIN, which names the folder of whoever calls
// dlopen, a sanitizer's runtime for one.
constexpr const char* modulePaths[] = {"/../lib/asklet/asklet-desktop.so", "/asklet-desktop.so"};

struct LoadedModule {
    const DesktopModule* module = nullptr;
    std::string failure;
};

LoadedModule load() {
    LoadedModule loaded;
    const std::string folder = runningExecutableFolder();
    if (folder.empty()) loaded.failure = localized("the program's own file is unknown");
    for (const char* relative : modulePaths) {
        if (folder.empty()) break;
        const std::string path = folder + relative;
        // Global, as if linked: GTK's own later loads then find its symbols
        // at once, and the process stays about 1 MiB lighter than with a
        // local scope. The module itself exports one symbol only.
        if (void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL)) {
            loaded.module =
                static_cast<const DesktopModule*>(dlsym(library, "askletDesktopModule"));
            if (loaded.module) return loaded;
        }
        loaded.failure += (loaded.failure.empty() ? "" : "; ") + std::string(dlerror());
    }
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
