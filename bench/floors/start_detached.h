// SPDX-License-Identifier: MIT
// How the floors start the chosen program: in a session of its own, as a
// launcher detaches what it starts.
#pragma once

#include <spawn.h>

extern char** environ;

inline void startDetached(char** argv) {
    posix_spawnattr_t detached;
    posix_spawnattr_init(&detached);
    posix_spawnattr_setflags(&detached, POSIX_SPAWN_SETSID);
    pid_t pid;
    posix_spawn(&pid, argv[0], nullptr, &detached, argv, environ);
    posix_spawnattr_destroy(&detached);
}
