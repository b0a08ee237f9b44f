// SPDX-License-Identifier: MIT
// A message box that shows its text whole or not at all.
#pragma once

#include <windows.h>

namespace platform {

// What showBoxIfWhole() gives when the text would not fit its box whole.
constexpr int notWhole = -1;

// Shows a message box with no owner, as MessageBoxW does, where its text
// fits one whole on the work area; else shows nothing and gives `notWhole`.
int showBoxIfWhole(const wchar_t* text, const wchar_t* caption, ::UINT style);

}  // namespace platform
