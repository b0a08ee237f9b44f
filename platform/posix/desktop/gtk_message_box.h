// SPDX-License-Identifier: MIT
// Message boxes as GTK 3 dialogs. GTK lives on a thread of its own, started
// with the first box; each box blocks only the thread that shows it.
#pragma once

#include <string>
#include <string_view>

#include "platform/posix/box_layout.h"

namespace platform {

// Whether GTK can open the display that DISPLAY or WAYLAND_DISPLAY names;
// decided at the first call, which may start GTK. When GTK's thread cannot
// be created, the system's reason is in `threadFailure`.
bool gtkDisplayAvailable(std::string& threadFailure);

// Shows the box and waits for its answer. Needs gtkDisplayAvailable().
// 0 when the display goes away before the box is answered.
int showGtkMessageBox(const BoxContent& box);

// From now on only the calling thread's boxes are shown: those of other
// threads are closed without an answer, and those they ask for later never
// open; their calls do not return.
void withdrawOtherThreadsGtkBoxes();

// How the module writes its lines on standard error: the program's way.
// Before the first box.
void useDiagnostics(void (*writeDiagnostic)(std::string_view text));

}  // namespace platform
