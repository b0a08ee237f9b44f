// SPDX-License-Identifier: MIT
// Message boxes and the window in the foreground.
#pragma once

#include "platform/types.h"

namespace platform {

// Shows a modal box and blocks the calling thread until it is answered.
// Returns the answer (IDOK, IDCANCEL, IDYES, IDNO), or 0 when the box
// cannot be shown.
int MessageBoxW(HWND owner, const WCHAR* text, const WCHAR* caption, UINT style);

// Whether the prompt, the one topmost box (MB_TOPMOST), has been on screen:
// its window mapped, drawn on the terminal, or created by the system.
bool promptShown();

// The window in the foreground, or null.
HWND GetForegroundWindow();

}  // namespace platform
