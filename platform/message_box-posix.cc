// Message boxes: a GTK dialog where a display is at hand, otherwise a box on
// the controlling terminal.
#include "platform/gtk_message_box-posix.h"
#include "platform/message_box.h"
#include "platform/terminal_box-posix.h"

namespace platform {

int MessageBoxW(HWND, const WCHAR* text, const WCHAR* caption, UINT style) {
    const BoxContent box{text ? text : u"", caption ? caption : u"", layoutOfStyle(style)};
    if (gtkDisplayAvailable()) return showGtkMessageBox(box);
    return showTerminalMessageBox(box);
}

// Boxes have no owner window here: each is a window of its own.
HWND GetForegroundWindow() {
    return nullptr;
}

}  // namespace platform
