#include "platform/posix/program_start.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>

#include <vector>

#include "platform/posix/dialog_environment.h"
#include "platform/posix/shell_words.h"

namespace platform {

namespace {

// Starts the program at argv[0] with the arguments argv[1..] (its own name
// first), detached: a session of its own, input from /dev/null, no descriptor
// but the standard three, every signal as at a fresh start, the environment
// without what Asklet set for its dialogs. posix_spawn does
// not copy the process as fork does, which costs milliseconds once GTK is in.
bool spawnDetached(std::vector<char*>& argv, std::string& failure) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> environment = programEnvironment();
    pid_t child;
    const int error =
        posix_spawn(&child, argv[0], &actions, &attributes, argv.data() + 1, environment.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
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
