// Message boxes and the window in the foreground, from Windows.
#include "platform/message_box.h"

#include <string>
#include <string_view>

#include "platform/win32/box_fit.h"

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
    ::HWND window = ownerOfBox(owner);
    const std::wstring_view wholeText = text ? reinterpret_cast<const wchar_t*>(text) : L"";
    const std::wstring_view wholeCaption =
        caption ? reinterpret_cast<const wchar_t*>(caption) : L"";
    // A box grows with its text: a long one is cut to what keeps its buttons
    // on the screen.
    const BoxFit fit(window);
    const std::wstring shownText = fit.text(wholeText);
    const std::wstring shownCaption = fit.caption(wholeCaption);
    return ::MessageBoxW(window, text ? shownText.c_str() : nullptr,
                         caption ? shownCaption.c_str() : nullptr, style);
}

HWND GetForegroundWindow() {
    return ::GetForegroundWindow();
}

}  // namespace platform
