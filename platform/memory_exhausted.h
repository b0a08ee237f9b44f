// SPDX-License-Identifier: MIT
// The end of a run that an allocation failed in, wherever it failed: a clear
// message where the system shows its reports, the terminal given back, and
// the exit status of a failed run, never an abort.
#pragma once

namespace platform {

[[noreturn]] void endForLackOfMemory();

}  // namespace platform
