// Message boxes and the window in the foreground, from Windows.
#include "platform/message_box.h"

#include <windows.h>

namespace platform {

namespace {

// A box disables its owner while it is open. A window of another program
// would be frozen by it, and stay disabled for good if this process ended
// first: such a box is shown on its own instead.
::HWND ownerOfBox(HWND owner) {
    auto* window = static_cast<::HWND>(owner);
    if (!window) return nullptr;
    ::DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    return process == ::GetCurrentProcessId() ? window : nullptr;
}

}  // namespace

int MessageBoxW(HWND owner, const WCHAR* text, const WCHAR* caption, UINT style) {
    return ::MessageBoxW(ownerOfBox(owner), reinterpret_cast<const wchar_t*>(text),
                         reinterpret_cast<const wchar_t*>(caption), style);
}

HWND GetForegroundWindow() {
    return ::GetForegroundWindow();
}

}  // namespace platform
