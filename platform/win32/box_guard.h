// SPDX-License-Identifier: MIT
// A box that comes up while the user types in another program must not take
// a keystroke meant for that program as its answer: as the box appears, and
// each time it becomes active again, its buttons are disabled for a moment,
// and keys, clicks and close requests answer nothing until they are enabled
// again. A key that is down from the guard's start to its end answers only
// once it has been released (its repeats would otherwise answer).
#pragma once

#include <bitset>
#include <vector>

#include <windows.h>

namespace platform {

class BoxGuard {
public:
    // Whether the box's procedure is to be spared `message`: an answer or a
    // close request held back, or the guard's own timer.
    bool holdsBack(::HWND box, ::UINT message, ::WPARAM wParam, ::LPARAM lParam);
    // After the box's procedure has handled `message`: the guard starts as
    // the box is shown or activated.
    void handled(::HWND box, ::UINT message, ::WPARAM wParam, ::LPARAM lParam);

private:
    void start(::HWND box);
    void end(::HWND box);
    // Whether a key held at the guard's end is still down; those released
    // are let go.
    bool heldKeyIsDown();

    bool guarding = false;
    std::vector<::HWND> disabled;
    ::HWND focus = nullptr;
    std::bitset<256> heldKeys;
};

}  // namespace platform
