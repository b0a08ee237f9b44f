// SPDX-License-Identifier: MIT
// Preloaded into the program: a system on which describing a started
// program's descriptors fails, as it does without memory for the step.
#include <errno.h>
#include <spawn.h>

extern "C" int posix_spawn_file_actions_addopen(posix_spawn_file_actions_t*, int, const char*, int,
                                                mode_t) {
    return ENOMEM;
}
