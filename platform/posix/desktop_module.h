// SPDX-License-Identifier: MIT
// The desktop module: GTK message boxes and the desktop's default
// applications, in a library of its own that the program loads only when it
// needs one of them, so that a run in a terminal never loads GTK.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/box_layout.h"

namespace platform {

struct DesktopModule {
    // False when GTK cannot open the display, or, with the system's reason
    // in `threadFailure`, when the thread that GTK runs on cannot be created.
    bool (*gtkDisplayAvailable)(std::string& threadFailure);
    int (*showGtkMessageBox)(const BoxContent& box);
    void (*withdrawOtherThreadsGtkBoxes)();
    // `unset`: variables that the opening application is not to see.
    bool (*openWithDefaultApplication)(const std::string& path,
                                       const std::vector<std::string>& unset, std::string& failure);
    // Given, once loaded, the program's own way to write a line on standard
    // error (platform/posix/diagnostics.h).
    void (*useDiagnostics)(void (*writeDiagnostic)(std::string_view text));
    // The content type of the file or folder, whether it is a type of
    // programs (a script, an executable), the name of the application that
    // would open it, empty when none would, and whether that application
    // runs in a terminal that GIO does not find; false, with the reason in
    // `failure`, when the type cannot be told.
    bool (*defaultApplicationOf)(const std::string& path, std::string& contentType,
                                 bool& programType, std::string& application, bool& terminalMissing,
                                 std::string& failure);
    // Given, once loaded, the program's end for an allocation that failed
    // (platform/memory_exhausted.h): the module's own C++ runtime ends so too.
    void (*useEndForLackOfMemory)(void (*endForLackOfMemory)());
    // Given, once loaded, the program's own texts in the user's language
    // (platform/localized.h), from the catalogues that it trusts.
    void (*useLocalized)(const char* (*localized)(const char* english));
};

// The module, loaded at the first call; null when it cannot be loaded, with
// the reason in `failure` (and, once, on standard error).
const DesktopModule* desktopModule(std::string& failure);

}  // namespace platform

// The one symbol that the module's library exports.
extern "C" const platform::DesktopModule askletDesktopModule;
