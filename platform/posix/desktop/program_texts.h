// SPDX-License-Identifier: MIT
// The module's own texts (the countdown's words, what a screen reader is
// told) come from the program's catalogues, through the program: the module
// opens none of its own.
#pragma once

namespace platform {

// Called once, as the module is loaded, before the first box.
void useLocalized(const char* (*programLocalized)(const char* english));

}  // namespace platform
