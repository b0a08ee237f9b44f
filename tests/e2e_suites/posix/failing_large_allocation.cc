// SPDX-License-Identifier: MIT
// Preloaded into the program: an allocation of a megabyte or more fails on
// every thread but the main one, as on a machine whose memory ran out while
// the prompt was being made.
#include <errno.h>
#include <stddef.h>
#include <unistd.h>

extern "C" void* __libc_malloc(size_t size);

extern "C" void* malloc(size_t size) {
    if (size >= (size_t{1} << 20) && gettid() != getpid()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}
