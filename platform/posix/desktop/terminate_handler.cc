// SPDX-License-Identifier: MIT
// The module's own C++ runtime ends the process as the program's does when an
// exception escapes: an allocation that failed on the GTK thread, or in a
// box's call, ends the run with the program's message, the terminal given
// back and status 1, never with the runtime's abort.
#include "platform/posix/desktop/terminate_handler.h"

#include <atomic>

#include "platform/common/escaped_exception.h"

namespace platform {

namespace {

std::atomic<void (*)()> programsEnd{nullptr};

}  // namespace

void useEndForLackOfMemory(void (*endForLackOfMemory)()) {
    programsEnd = endForLackOfMemory;
}

}  // namespace platform

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    platform::endForEscapedException(platform::programsEnd.load());
}

}  // namespace __gnu_cxx
