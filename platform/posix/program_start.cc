// SPDX-License-Identifier: MIT
#include "platform/posix/program_start.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/resource.h>

#include <algorithm>
#include <vector>

#include "platform/posix/dialog_environment.h"
#include "platform/posix/sh_words.h"

namespace platform {

namespace {

// Closes every descriptor from 3 on in the started program. Where the system
// has no action for that, each one open now gets its own close; those opened
// later by Asklet's threads are opened close-on-exec.
int closeFromThree(posix_spawn_file_actions_t& actions) {
#if ASKLET_HAVE_SPAWN_ADDCLOSEFROM
    return posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#else
    rlimit limit{};
    const bool bounded = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    const int end = bounded ? static_cast<int>(std::min<rlim_t>(limit.rlim_cur, INT_MAX)) : 1 << 20;
    for (int descriptor = 3; descriptor < end; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1) continue;
        if (const int error = posix_spawn_file_actions_addclose(&actions, descriptor)) return error;
    }
    return 0;
#endif
}

// Input from /dev/null, no descriptor but the standard three.
int describeDescriptors(posix_spawn_file_actions_t& actions) {
    if (const int error = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0)) {
        return error;
    }
    return closeFromThree(actions);
}

// A session of its own, every signal as at a fresh start.
int describeAttributes(posix_spawnattr_t& attributes) {
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    if (const int error = posix_spawnattr_setsigmask(&attributes, &none)) return error;
    if (const int error = posix_spawnattr_setsigdefault(&attributes, &all)) return error;
    return posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

// Starts the program at argv[0] with the arguments argv[1..] (its own name
// first), detached, with the environment without what Asklet set for its
// dialogs. posix_spawn does not copy the process as fork does, which costs
// milliseconds once GTK is in. Each step that fails is a program that could
// not be started, for that step's reason.
bool spawnDetached(std::vector<char*>& argv, std::string& failure) {
    posix_spawn_file_actions_t actions;
    int error = posix_spawn_file_actions_init(&actions);
    if (error == 0) {
        posix_spawnattr_t attributes;
        error = posix_spawnattr_init(&attributes);
        if (error == 0) {
            error = describeDescriptors(actions);
            if (error == 0) error = describeAttributes(attributes);
            if (error == 0) {
                std::vector<char*> environment = programEnvironment();
                pid_t child;
                error = posix_spawn(&child, argv[0], &actions, &attributes, argv.data() + 1,
                                    environment.data());
            }
            posix_spawnattr_destroy(&attributes);
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    if (error != 0) failure = strerror(error);
    return error == 0;
}

}  // namespace

bool startProgram(const std::string& path, const std::string& name, const std::string& parameters,
                  std::string& failure) {
    std::vector<std::string> words;
    if (!splitShellWords(parameters, words, failure)) return false;
    std::vector<char*> arguments{const_cast<char*>(path.c_str()), const_cast<char*>(name.c_str())};
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    return spawnDetached(arguments, failure);
}

}  // namespace platform
