// SPDX-License-Identifier: MIT
// What ends a process that an exception escaped: an allocation that failed
// ends the run as a failure that says so; anything else ends it at once, as
// std::abort ends it. Each C++ runtime in the process (the program's, the
// desktop module's own) calls this from its terminate handler.
#pragma once

#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>

namespace platform {

[[noreturn]] inline void endForEscapedException(void (*endForLackOfMemory)()) {
    try {
        if (const std::exception_ptr escaped = std::current_exception()) {
            std::rethrow_exception(escaped);
        }
    } catch (const std::bad_alloc&) {
        if (endForLackOfMemory) endForLackOfMemory();
    } catch (const std::length_error&) {
        // A text longer than a string can hold.
        if (endForLackOfMemory) endForLackOfMemory();
    } catch (...) {
    }
    std::abort();
}

}  // namespace platform
