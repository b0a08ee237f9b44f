// SPDX-License-Identifier: MIT
// What the program does when an exception escapes (platform/common/escaped_exception.h).
// The C++ runtime's own handler would first print the exception's type, and
// for that it links its demangler into the program (some 40 KiB).
#include "platform/common/escaped_exception.h"
#include "platform/memory_exhausted.h"

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    platform::endForEscapedException(platform::endForLackOfMemory);
}

}  // namespace __gnu_cxx
