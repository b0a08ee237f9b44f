// Message boxes and the window in the foreground, from Windows.
#include "platform/message_box.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/box_fit.h"
#include "platform/win32/open_boxes.h"

#include <windows.h>

namespace platform {

namespace {

// The boxes that are open, each on the thread that waits for its answer.
std::mutex boxesLock;
std::vector<::HWND> openBoxes;
bool boxesClosed = false;

// The box of this thread's MessageBoxW call, found as it is created.
thread_local ::HHOOK boxHook = nullptr;
thread_local ::HWND thisBox = nullptr;

// Whether a window of this class is a dialog, as a message box is; the
// system creates windows of other classes beside it (for input methods).
bool isDialogClass(const wchar_t* name) {
    if (IS_INTRESOURCE(name)) return name == WC_DIALOG;
    return ::_wcsicmp(name, L"#32770") == 0;
}

::LRESULT CALLBACK watchBoxCreation(int code, ::WPARAM wParam, ::LPARAM lParam) {
    if (code == HCBT_CREATEWND && !thisBox) {
        const auto* creation = reinterpret_cast<::CBT_CREATEWNDW*>(lParam);
        if (!(creation->lpcs->style & WS_CHILD) && isDialogClass(creation->lpcs->lpszClass)) {
            const std::lock_guard lock(boxesLock);
            if (boxesClosed) return 1;  // not created: the box gives 0
            thisBox = reinterpret_cast<::HWND>(wParam);
            openBoxes.push_back(thisBox);
        }
    }
    return ::CallNextHookEx(boxHook, code, wParam, lParam);
}

// Shows the box, known to closeOpenBoxes() while it is open.
int showWatchedBox(::HWND owner, const wchar_t* text, const wchar_t* caption, UINT style) {
    boxHook = ::SetWindowsHookExW(WH_CBT, watchBoxCreation, nullptr, ::GetCurrentThreadId());
    const int answer = ::MessageBoxW(owner, text, caption, style);
    if (boxHook) ::UnhookWindowsHookEx(boxHook);
    boxHook = nullptr;
    const std::lock_guard lock(boxesLock);
    std::erase(openBoxes, thisBox);
    thisBox = nullptr;
    return answer;
}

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
    return showWatchedBox(window, text ? shownText.c_str() : nullptr,
                          caption ? shownCaption.c_str() : nullptr, style);
}

void closeOpenBoxes() {
    std::vector<::HWND> boxes;
    {
        const std::lock_guard lock(boxesLock);
        boxesClosed = true;
        boxes = openBoxes;
    }
    // Ended outside the lock: ending a box waits for the thread that shows it.
    for (::HWND box : boxes) {
        ::DWORD thread = ::GetWindowThreadProcessId(box, nullptr);
        if (thread != ::GetCurrentThreadId()) ::EndDialog(box, 0);
    }
}

HWND GetForegroundWindow() {
    return ::GetForegroundWindow();
}

}  // namespace platform
