#include "platform/desktop_launch-posix.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include <vector>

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
    GError* error = nullptr;
    GFile* file = g_file_new_for_path(path.c_str());
    GAppInfo* application = g_file_query_default_handler(file, nullptr, &error);
    gchar* uri = g_file_get_uri(file);
    g_object_unref(file);
    bool opened = false;
    if (application) {
        GList uris{uri, nullptr, nullptr};
        opened = G_IS_DESKTOP_APP_INFO(application)
                     ? g_desktop_app_info_launch_uris_as_manager(
                           G_DESKTOP_APP_INFO(application), &uris, nullptr, G_SPAWN_SEARCH_PATH,
                           detach, nullptr, nullptr, nullptr, &error)
                     : g_app_info_launch_uris(application, &uris, nullptr, &error);
        g_object_unref(application);
    }
    g_free(uri);
    return opened || fail(error, failure);
}

}  // namespace platform
