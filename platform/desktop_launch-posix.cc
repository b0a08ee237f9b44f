#include "platform/desktop_launch-posix.h"

#include <glib.h>
#include <unistd.h>

#include <vector>

#include "platform/desktop_module-posix.h"

namespace platform {

namespace {

void detach(gpointer) {
    setsid();
}

// Takes the message of `error` into `failure` and frees it.
bool fail(GError* error, std::string& failure) {
    failure = error->message;
    g_error_free(error);
    return false;
}

}  // namespace

bool startProgram(const std::string& path, const std::string& name,
                  const std::string& parameters, std::string& failure) {
    GError* error = nullptr;
    gchar** words = nullptr;
    if (!g_shell_parse_argv(parameters.c_str(), nullptr, &words, &error)) {
        // Parameters of blanks alone are no parameters.
        if (!g_error_matches(error, G_SHELL_ERROR, G_SHELL_ERROR_EMPTY_STRING)) {
            return fail(error, failure);
        }
        g_clear_error(&error);
    }
    std::vector<gchar*> arguments{const_cast<gchar*>(path.c_str()),
                                  const_cast<gchar*>(name.c_str())};
    for (gchar** word = words; word && *word; ++word) arguments.push_back(*word);
    arguments.push_back(nullptr);
    const bool started = g_spawn_async(nullptr, arguments.data(), nullptr,
                                       G_SPAWN_FILE_AND_ARGV_ZERO, detach, nullptr, nullptr,
                                       &error);
    g_strfreev(words);
    return started || fail(error, failure);
}

bool openWithDefaultApplication(const std::string& path, std::string& failure) {
    const DesktopModule* desktop = desktopModule(failure);
    return desktop && desktop->openWithDefaultApplication(path, failure);
}

}  // namespace platform
