// SPDX-License-Identifier: MIT
#include "platform/win32/box_guard.h"

#include "platform/win32/box_children.h"

namespace platform {

namespace {

constexpr ::UINT_PTR guardTimer = 0x41A5;
constexpr ::UINT guardMilliseconds = 500;
// While a key is held, how often the guard looks whether it has been
// released (a press after that answers again).
constexpr ::UINT_PTR releaseTimer = 0x41A6;
constexpr ::UINT releaseMilliseconds = 30;

// A key whose press alone may answer the box (a modifier never does).
bool mayAnswer(int key) {
    switch (key) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_LSHIFT:
        case VK_RSHIFT:
        case VK_LCONTROL:
        case VK_RCONTROL:
        case VK_LMENU:
        case VK_RMENU:
        case VK_LWIN:
        case VK_RWIN:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL: return false;
        default: return true;
    }
}

// The keyboard's keys that are down now (the mouse's buttons left out).
std::bitset<256> keysDown() {
    std::bitset<256> down;
    for (int key = VK_BACK; key < 256; ++key) {
        if (mayAnswer(key) && (::GetAsyncKeyState(key) & 0x8000)) down.set(key);
    }
    return down;
}

bool isAnswerOrClose(::UINT message, ::WPARAM wParam) {
    return message == WM_COMMAND || message == WM_CLOSE ||
           (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE);
}

}  // namespace

bool BoxGuard::holdsBack(::HWND box, ::UINT message, ::WPARAM wParam, ::LPARAM) {
    if (message == WM_TIMER && wParam == guardTimer) {
        end(box);
        return true;
    }
    if (message == WM_TIMER && wParam == releaseTimer) {
        if (!heldKeyIsDown()) ::KillTimer(box, releaseTimer);
        return true;
    }
    if (!isAnswerOrClose(message, wParam)) return false;
    return guarding || (message == WM_COMMAND && heldKeyIsDown());
}

void BoxGuard::handled(::HWND box, ::UINT message, ::WPARAM wParam, ::LPARAM lParam) {
    // Before the box is seen, so that no one finds its buttons enabled.
    const bool shown = message == WM_SHOWWINDOW && wParam && !lParam;
    const bool activated = message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE;
    if (shown || activated) start(box);
}

// A key down at the start and still down at the end is found at the end;
// one released before then answered nothing while the guard lasted.
void BoxGuard::start(::HWND box) {
    const ::HWND focused = ::GetFocus();
    if (focused && ::IsChild(box, focused)) focus = focused;
    if (!guarding) {
        guarding = true;
        forEachChildOfClass(box, L"Button", [&](::HWND button) {
            if (::IsWindowEnabled(button)) {
                disabled.push_back(button);
                ::EnableWindow(button, FALSE);
            }
        });
    }
    // Activated again while guarding, the box is guarded for the whole time
    // from now on.
    ::SetTimer(box, guardTimer, guardMilliseconds, nullptr);
}

void BoxGuard::end(::HWND box) {
    ::KillTimer(box, guardTimer);
    heldKeys |= keysDown();
    guarding = false;
    // The focus goes back first, so that the box reads as before the moment
    // its buttons are all enabled.
    if (!focus) {
        const ::LRESULT defaultId = ::SendMessageW(box, DM_GETDEFID, 0, 0);
        if (HIWORD(defaultId) == DC_HASDEFID) focus = ::GetDlgItem(box, LOWORD(defaultId));
    }
    if (focus) ::EnableWindow(focus, TRUE);
    if (focus && ::GetActiveWindow() == box) ::SetFocus(focus);
    for (::HWND button : disabled) ::EnableWindow(button, TRUE);
    disabled.clear();
    if (heldKeys.any()) ::SetTimer(box, releaseTimer, releaseMilliseconds, nullptr);
}

bool BoxGuard::heldKeyIsDown() {
    if (heldKeys.none()) return false;
    heldKeys &= keysDown();
    return heldKeys.any();
}

}  // namespace platform
