// Message boxes and the window in the foreground, from Windows.
#include "platform/message_box.h"

#include <windows.h>

namespace platform {

int MessageBoxW(HWND owner, const WCHAR* text, const WCHAR* caption, UINT style) {
    return ::MessageBoxW(static_cast<::HWND>(owner), reinterpret_cast<const wchar_t*>(text),
                         reinterpret_cast<const wchar_t*>(caption), style);
}

HWND GetForegroundWindow() {
    return ::GetForegroundWindow();
}

}  // namespace platform
