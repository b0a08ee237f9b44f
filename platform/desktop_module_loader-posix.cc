#include <dlfcn.h>
#include <stdio.h>

#include "platform/desktop_module-posix.h"

namespace platform {

namespace {

// Where the module lies, relative to the program's own file: installed, and in
// the build tree.
constexpr const char* modulePaths[] = {"$ORIGIN/../lib/asklet/asklet-desktop.so",
                                       "$ORIGIN/asklet-desktop.so"};

struct LoadedModule {
    const DesktopModule* module = nullptr;
    std::string failure;
};

LoadedModule load() {
    LoadedModule loaded;
    for (const char* path : modulePaths) {
        // Global, as if linked: GTK's own later loads then find its symbols
        // at once, and the process stays about 1 MiB lighter than with a
        // local scope. The module itself exports one symbol only.
        if (void* library = dlopen(path, RTLD_LAZY | RTLD_GLOBAL)) {
            loaded.module =
                static_cast<const DesktopModule*>(dlsym(library, "askletDesktopModule"));
            if (loaded.module) return loaded;
        }
        loaded.failure += (loaded.failure.empty() ? "" : "; ") + std::string(dlerror());
    }
    // Said once: without it there are no GTK boxes, only terminal ones.
    fprintf(stderr, "asklet: no desktop module: %s\n", loaded.failure.c_str());
    return loaded;
}

}  // namespace

const DesktopModule* desktopModule(std::string& failure) {
    static const LoadedModule loaded = load();
    if (!loaded.module) failure = loaded.failure;
    return loaded.module;
}

}  // namespace platform
