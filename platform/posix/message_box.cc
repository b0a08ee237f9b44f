// Message boxes: a GTK dialog where a display is at hand, otherwise a box on
// the controlling terminal.
#include "platform/message_box.h"

#include <stdlib.h>

#include <string>

#include "platform/posix/desktop_module.h"
#include "platform/posix/open_boxes.h"
#include "platform/posix/terminal_box.h"

namespace platform {

namespace {

bool displayNamed() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = getenv(variable);
        if (value && *value) return true;
    }
    return false;
}

// The desktop module with a GTK that opened the display; null without a
// display, so that a terminal run never loads GTK.
const DesktopModule* gtkBoxes() {
    if (!displayNamed()) return nullptr;
    std::string failure;
    const DesktopModule* desktop = desktopModule(failure);
    return desktop && desktop->gtkDisplayAvailable() ? desktop : nullptr;
}

}  // namespace

int MessageBoxW(HWND, const WCHAR* text, const WCHAR* caption, UINT style) {
    const BoxContent box{text ? text : u"", caption ? caption : u"", layoutOfStyle(style)};
    if (const DesktopModule* desktop = gtkBoxes()) return desktop->showGtkMessageBox(box);
    return showTerminalMessageBox(box);
}

void withdrawMessageBoxes() {
    withdrawTerminalMessageBoxes();
}

// Boxes have no owner window here: each is a window of its own.
HWND GetForegroundWindow() {
    return nullptr;
}

}  // namespace platform
