// Message boxes as GTK 3 dialogs. GTK lives on a thread of its own, started
// with the first box; each box blocks only the thread that shows it.
#pragma once

#include "platform/posix/box_layout.h"

namespace platform {

// Whether GTK can open the display that DISPLAY or WAYLAND_DISPLAY names;
// decided at the first call, which may start GTK.
bool gtkDisplayAvailable();

// Shows the box and waits for its answer. Needs gtkDisplayAvailable().
int showGtkMessageBox(const BoxContent& box);

}  // namespace platform
