// SPDX-License-Identifier: MIT
// The prompt's countdown on Windows: a line of its own under the user's
// text, in the text's font, that tells the answer the timeout gives and the
// time left ("Yes in 5 s"). The box grows by the line; the buttons move down.
#pragma once

#include <string>

#include <windows.h>

namespace platform {

// The control id of the countdown's line.
constexpr int countdownLineId = 0x41C0;

class BoxCountdown {
public:
    // Whether a box shown on this thread now counts down: the run's prompt,
    // before the run has decided, unless its timeout is told to be infinite.
    static bool wanted(bool runHasDecided);

    // How much higher the line makes the laid-out box.
    static ::LONG addedHeight(::HWND box);

    // Adds the line to the laid-out box and starts counting.
    void add(::HWND box);

    // Whether the box's procedure is to be spared `message` (the countdown's
    // own timer).
    bool holdsBack(::HWND box, ::UINT message, ::WPARAM wParam);

private:
    void update(::HWND box);

    ::HWND line = nullptr;
    std::wstring shown;
};

}  // namespace platform
