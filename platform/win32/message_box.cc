// Message boxes and the window in the foreground, from Windows.
#include "platform/message_box.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/box_fit.h"
#include "platform/withdraw_boxes.h"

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

// How much of its text this thread's box shows, as lengths of its start
// (box_fit.h), and how much the box, once laid out, asks for instead.
struct Fitting {
    std::wstring_view text;
    size_t shown;
    size_t wanted;
    bool lastTry;
};
thread_local ::HHOOK layoutHook = nullptr;
thread_local Fitting* fitting = nullptr;

// Each box that holds more or less than it shows is shown anew; a box whose
// width follows its text may need a few.
constexpr int boxTries = 4;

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

// Once the box has laid itself out, and before it is seen: a box that holds
// another start of the text than it shows is destroyed, to be shown anew
// with that. (A box ended there would still be shown for a moment.)
::LRESULT CALLBACK watchBoxLayout(int code, ::WPARAM wParam, ::LPARAM lParam) {
    const auto* call = reinterpret_cast<::CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_INITDIALOG && call->hwnd == thisBox &&
        fitting && !fitting->lastTry) {
        fitting->wanted = startThatFits(thisBox, fitting->text, fitting->shown);
        if (fitting->wanted != fitting->shown) ::DestroyWindow(thisBox);
    }
    return ::CallNextHookEx(layoutHook, code, wParam, lParam);
}

// Shows the box, known to withdrawOtherThreadsBoxes() while it is open.
int showWatchedBox(::HWND owner, const wchar_t* text, const wchar_t* caption, UINT style) {
    const ::DWORD thread = ::GetCurrentThreadId();
    boxHook = ::SetWindowsHookExW(WH_CBT, watchBoxCreation, nullptr, thread);
    layoutHook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, watchBoxLayout, nullptr, thread);
    const int answer = ::MessageBoxW(owner, text, caption, style);
    if (layoutHook) ::UnhookWindowsHookEx(layoutHook);
    if (boxHook) ::UnhookWindowsHookEx(boxHook);
    layoutHook = boxHook = nullptr;
    const std::lock_guard lock(boxesLock);
    std::erase(openBoxes, thisBox);
    thisBox = nullptr;
    return answer;
}

// Shows the box with the start of its text that keeps it on the work area:
// at first the most that could fit there, then what the box itself holds.
int showFittedBox(::HWND owner, const wchar_t* text, const wchar_t* caption, UINT style) {
    const std::wstring_view whole = text ? text : L"";
    Fitting fit{whole, mostThatCouldFit(owner, whole), 0, false};
    for (int tries = 1;; ++tries) {
        fit.wanted = fit.shown;
        fit.lastTry = tries == boxTries;
        const std::wstring shown = startOf(whole, fit.shown);
        fitting = &fit;
        const int answer = showWatchedBox(owner, text ? shown.c_str() : nullptr, caption, style);
        fitting = nullptr;
        if (fit.wanted == fit.shown) return answer;
        fit.shown = fit.wanted;
    }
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
    const auto* shownText = reinterpret_cast<const wchar_t*>(text);
    const auto* wholeCaption = reinterpret_cast<const wchar_t*>(caption);
    const std::wstring shownCaption = fittedCaption(window, wholeCaption ? wholeCaption : L"");
    return showFittedBox(window, shownText, wholeCaption ? shownCaption.c_str() : nullptr, style);
}

// Ends the boxes that other threads have open, and keeps any box from
// opening afterwards.
void withdrawOtherThreadsBoxes() {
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
