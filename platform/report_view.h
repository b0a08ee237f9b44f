// SPDX-License-Identifier: MIT
// A text of the program's own that its user reads before trusting it (the
// --check report, the usage), shown whole on any screen.
#pragma once

#include "platform/types.h"

namespace platform {

// Shows `text` with an OK button and the icon of `style` (MB_ICON*), and
// blocks until it is closed: in a message box where the text fits one
// whole, else in a read-only view that scrolls.
void showWholeText(const WCHAR* text, const WCHAR* caption, UINT style);

}  // namespace platform
