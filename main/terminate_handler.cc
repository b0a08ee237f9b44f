// What the program does when an exception escapes: an allocation that failed
// ends the run as a failure that says so (platform/memory_exhausted.h);
// anything else ends it at once, as std::abort ends it. The C++ runtime's own
// handler would first print the exception's type, and for that it links its
// demangler into the program (some 40 KiB).
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>

#include "platform/memory_exhausted.h"

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    try {
        if (const std::exception_ptr escaped = std::current_exception()) {
            std::rethrow_exception(escaped);
        }
    } catch (const std::bad_alloc&) {
        platform::endForLackOfMemory();
    } catch (const std::length_error&) {
        platform::endForLackOfMemory();  // a text longer than a string can hold
    } catch (...) {
    }
    std::abort();
}

}  // namespace __gnu_cxx
