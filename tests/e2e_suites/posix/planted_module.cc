// SPDX-License-Identifier: MIT
// Stands in for a desktop module that someone planted: once loaded, it writes
// the file that ASKLET_PLANTED_MARK names, and it offers nothing else.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

__attribute__((constructor)) void markLoaded() {
    const char* mark = getenv("ASKLET_PLANTED_MARK");
    if (mark) close(open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
}

}  // namespace
