// SPDX-License-Identifier: MIT
// Message boxes and the window in the foreground, from Windows.
#include "platform/message_box.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/box_countdown.h"
#include "platform/win32/box_fit.h"
#include "platform/win32/box_guard.h"
#include "platform/win32/box_stages.h"
#include "platform/win32/whole_box.h"
#include "platform/withdraw_boxes.h"

#include <windows.h>

namespace platform {

namespace {

// The boxes that are open, each on the thread that waits for its answer.
// Once `boxesClosed` is set, only the closing thread may show a box.
std::mutex boxesLock;
std::vector<::HWND> openBoxes;
std::atomic<bool> boxesClosed = false;
::DWORD closingThread = 0;
// Set once the prompt, the topmost box, has been created to be shown.
std::atomic<bool> promptOnScreen = false;

// Sent to a box so that its own thread ends it: ended from another thread, a
// box that is still being created may lose the end and come up all the same.
constexpr ::UINT endBoxMessage = WM_APP + 0x41;
// How often withdrawOtherThreadsBoxes() looks again whether a box that has
// not answered its request is gone (a request that times out is lost under
// Wine, so it is sent anew).
constexpr ::UINT endBoxRetry = 1000;

bool closedForThisThread() {
    if (!boxesClosed) return false;
    const std::lock_guard lock(boxesLock);
    return closingThread != ::GetCurrentThreadId();
}

// How much of its text a box shows, as lengths of its start (box_fit.h),
// and how much the box, once laid out, asks for instead.
struct Fitting {
    std::wstring_view text;
    size_t shown;
    size_t wanted;
    bool lastTry;
    bool nextIsLast;
};

// The width of the box's text control as the box is created, before it is
// laid out: the column that the box wraps its text in.
::LONG columnOf(::HWND box) {
    const ::HWND text = textControlOf(box);
    ::RECT rect{};
    if (text) ::GetClientRect(text, &rect);
    return rect.right;
}

// The box of one MessageBoxW call: the hook that finds it as it is created,
// the box, its own window procedure, whether it has laid itself out (from
// then on it can be ended), its fitting, its guard and its countdown, and
// whether it is the prompt.
struct WatchedBox {
    ::HHOOK hook = nullptr;
    ::HWND box = nullptr;
    ::WNDPROC procedure = nullptr;
    bool laidOut = false;
    Fitting* fitting = nullptr;
    BoxGuard guard;
    BoxCountdown countdown;
    bool prompt = false;
};

// The hook and the box's procedure find their thread's call in a slot of
// Windows' own thread-local storage. (C++'s thread_local would first set up
// the C runtime's data for the thread, with calls to the system's server
// under Wine, on the prompt's way to the screen.)
const ::DWORD watchedBoxSlot = ::TlsAlloc();

WatchedBox* watchedBox() {
    return static_cast<WatchedBox*>(::TlsGetValue(watchedBoxSlot));
}

// Each box that holds more or less than it shows is shown anew; a box whose
// width follows its text may need a few.
constexpr int boxTries = 4;

// Whether a window of this class is a dialog, as a message box is; the
// system creates windows of other classes beside it (for input methods).
bool isDialogClass(const wchar_t* name) {
    if (IS_INTRESOURCE(name)) return name == WC_DIALOG;
    return ::_wcsicmp(name, L"#32770") == 0;
}

// Once the box has laid itself out, and before it is seen: a box that the
// run no longer wants, or that holds another start of the text than it
// shows, is destroyed (a box ended there would still be shown for a
// moment), the latter to be shown anew with that start; the prompt gets its
// countdown. Later, the box is guarded as it is shown and activated, and
// the request of withdrawOtherThreadsBoxes() ends it on this thread.
::LRESULT CALLBACK watchBox(::HWND box, ::UINT message, ::WPARAM wParam, ::LPARAM lParam) {
    WatchedBox& watched = *watchedBox();
    if (message == endBoxMessage) {
        if (watched.laidOut) ::EndDialog(box, 0);
        return 0;
    }
    if (message == WM_CREATE) reachedBoxStage(BoxStage::initialising);
    if (watched.laidOut && (watched.guard.holdsBack(box, message, wParam, lParam) ||
                            watched.countdown.holdsBack(box, message, wParam))) {
        return 0;
    }
    const ::LONG column = message == WM_INITDIALOG ? columnOf(box) : 0;
    const ::LRESULT result = ::CallWindowProcW(watched.procedure, box, message, wParam, lParam);
    if (watched.laidOut) {
        watched.guard.handled(box, message, wParam, lParam);
        if (message == WM_WINDOWPOSCHANGED &&
            (reinterpret_cast<const ::WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW)) {
            reachedBoxStage(BoxStage::shown);
        }
    }
    if (message == WM_INITDIALOG) {
        Fitting* fitting = watched.fitting;
        const bool countsDown = BoxCountdown::wanted(boxesClosed);
        if (closedForThisThread()) {
            ::DestroyWindow(box);
        } else if (fitting && !fitting->lastTry) {
            fitting->wanted =
                startThatFits(box, fitting->text, fitting->shown, !fitting->nextIsLast,
                              countsDown ? BoxCountdown::addedHeight(box) : 0, column);
            if (fitting->wanted != fitting->shown) ::DestroyWindow(box);
        }
        if (::IsWindow(box)) {
            if (countsDown) watched.countdown.add(box);
            watched.laidOut = true;
            if (watched.prompt) promptOnScreen = true;
            reachedBoxStage(BoxStage::initialised);
            // The run may have decided while this thread was held.
            if (closedForThisThread()) ::DestroyWindow(box);
        }
    }
    return result;
}

// Finds the box as it is created, makes it known and watches it. The hook
// goes at once: each message that a hook sees costs a call to the server
// under Wine, and a box makes hundreds as it is built.
::LRESULT CALLBACK watchBoxCreation(int code, ::WPARAM wParam, ::LPARAM lParam) {
    WatchedBox& watched = *watchedBox();
    if (code == HCBT_CREATEWND && !watched.box) {
        const auto* creation = reinterpret_cast<::CBT_CREATEWNDW*>(lParam);
        if (!(creation->lpcs->style & WS_CHILD) && isDialogClass(creation->lpcs->lpszClass)) {
            const auto box = reinterpret_cast<::HWND>(wParam);
            ::UnhookWindowsHookEx(watched.hook);
            watched.hook = nullptr;
            {
                const std::lock_guard lock(boxesLock);
                if (boxesClosed && closingThread != ::GetCurrentThreadId()) {
                    return 1;  // not created: the box gives 0
                }
                watched.box = box;
                openBoxes.push_back(box);
            }
            watched.procedure = reinterpret_cast<::WNDPROC>(
                ::SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<::LONG_PTR>(watchBox)));
            reachedBoxStage(BoxStage::registered);
            return 0;
        }
    }
    return ::CallNextHookEx(watched.hook, code, wParam, lParam);
}

// Shows the box, known to withdrawOtherThreadsBoxes() while it is open.
int showWatchedBox(::HWND owner, const wchar_t* text, const wchar_t* caption, UINT style,
                   Fitting* fitting) {
    WatchedBox watched;
    watched.fitting = fitting;
    watched.prompt = (style & MB_TOPMOST) != 0;
    if (!::TlsSetValue(watchedBoxSlot, &watched)) return 0;  // not watched: not shown
    watched.hook = ::SetWindowsHookExW(WH_CBT, watchBoxCreation, nullptr, ::GetCurrentThreadId());
    const int answer = ::MessageBoxW(owner, text, caption, style);
    if (watched.hook) ::UnhookWindowsHookEx(watched.hook);
    ::TlsSetValue(watchedBoxSlot, nullptr);
    const std::lock_guard lock(boxesLock);
    std::erase(openBoxes, watched.box);
    return answer;
}

// Shows the box with the start of its text that keeps it on the work area:
// at first the most that could fit there, then what the box itself holds.
// A box that the run no longer wants gives 0, as one that cannot be shown.
// With `wholeOnly`, a box that would cut its text is not shown and gives
// `notWhole`.
int showFittedBox(::HWND owner, const wchar_t* text, const wchar_t* caption, UINT style,
                  bool wholeOnly) {
    const std::wstring_view whole = text ? text : L"";
    Fitting fit{whole, mostThatCouldFit(owner, whole), 0, false, false};
    for (int tries = 1;; ++tries) {
        if (wholeOnly && fit.shown < whole.size()) return notWhole;
        fit.wanted = fit.shown;
        fit.lastTry = tries == boxTries;
        fit.nextIsLast = tries + 1 == boxTries;
        const std::wstring shown = startOf(whole, fit.shown);
        const int answer =
            showWatchedBox(owner, text ? shown.c_str() : nullptr, caption, style, &fit);
        if (closedForThisThread()) return 0;
        if (fit.wanted == fit.shown) return answer;
        fit.shown = fit.wanted;
        reachedBoxStage(BoxStage::recreated);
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

// The box of MessageBoxW, or, with `wholeOnly`, of showBoxIfWhole().
int showBox(HWND owner, const WCHAR* text, const WCHAR* caption, UINT style, bool wholeOnly) {
    ::HWND window = ownerOfBox(owner);
    const auto* shownText = reinterpret_cast<const wchar_t*>(text);
    const auto* wholeCaption = reinterpret_cast<const wchar_t*>(caption);
    const std::wstring shownCaption = fittedCaption(window, wholeCaption ? wholeCaption : L"");
    return showFittedBox(window, shownText, wholeCaption ? shownCaption.c_str() : nullptr, style,
                         wholeOnly);
}

}  // namespace

int MessageBoxW(HWND owner, const WCHAR* text, const WCHAR* caption, UINT style) {
    return showBox(owner, text, caption, style, false);
}

int showBoxIfWhole(const wchar_t* text, const wchar_t* caption, ::UINT style) {
    return showBox(nullptr, reinterpret_cast<const WCHAR*>(text),
                   reinterpret_cast<const WCHAR*>(caption), style, true);
}

bool promptShown() {
    return promptOnScreen;
}

// Ends the boxes that other threads have open, and keeps any from opening
// afterwards.
void withdrawOtherThreadsBoxes() {
    std::vector<::HWND> boxes;
    {
        const std::lock_guard lock(boxesLock);
        boxesClosed = true;
        closingThread = ::GetCurrentThreadId();
        boxes = openBoxes;
    }
    // Each box is ended by its own thread, at the first moment that it
    // handles a message; until then this thread waits, however long that
    // thread stalls, so that no box of another thread is on screen when this
    // call returns. A box that has not laid itself out yet is destroyed
    // unseen when it does (watchBox).
    for (::HWND box : boxes) {
        if (::GetWindowThreadProcessId(box, nullptr) == ::GetCurrentThreadId()) continue;
        while (::IsWindow(box) && !::SendMessageTimeoutW(box, endBoxMessage, 0, 0, SMTO_NORMAL,
                                                         endBoxRetry, nullptr)) {
        }
    }
}

HWND GetForegroundWindow() {
    return ::GetForegroundWindow();
}

}  // namespace platform
