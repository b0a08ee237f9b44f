// What the program does when an exception escapes (an allocation that
// fails): it ends at once, as std::abort ends it. The C++ runtime's own
// handler would first print the exception's type, and for that it links its
// demangler into the program (some 40 KiB).
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    std::abort();
}

}  // namespace __gnu_cxx
