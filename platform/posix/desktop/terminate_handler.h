// SPDX-License-Identifier: MIT
// How the module's C++ runtime ends the process when an exception escapes.
#pragma once

namespace platform {

// The program's end for an allocation that failed
// (platform/memory_exhausted.h); until it is given, the module aborts.
void useEndForLackOfMemory(void (*endForLackOfMemory)());

}  // namespace platform
