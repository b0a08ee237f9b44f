#include "platform/posix/desktop/default_application.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

// In the child: a session of its own, and SIGPIPE, which Asklet ignores, as
// at a fresh start.
void detach(gpointer) {
    setsid();
    signal(SIGPIPE, SIG_DFL);
}

}  // namespace

bool openWithDefaultApplication(const std::string& path, const std::vector<std::string>& unset,
                                std::string& failure) {
    GError* error = nullptr;
    GFile* file = g_file_new_for_path(path.c_str());
    GAppInfo* application = g_file_query_default_handler(file, nullptr, &error);
    gchar* uri = g_file_get_uri(file);
    g_object_unref(file);
    bool opened = false;
    if (application) {
        GAppLaunchContext* context = g_app_launch_context_new();
        for (const std::string& variable : unset) {
            g_app_launch_context_unsetenv(context, variable.c_str());
        }
        GList uris{uri, nullptr, nullptr};
        opened = G_IS_DESKTOP_APP_INFO(application)
                     ? g_desktop_app_info_launch_uris_as_manager(
                           G_DESKTOP_APP_INFO(application), &uris, context, G_SPAWN_SEARCH_PATH,
                           detach, nullptr, nullptr, nullptr, &error)
                     : g_app_info_launch_uris(application, &uris, context, &error);
        g_object_unref(context);
        g_object_unref(application);
    }
    g_free(uri);
    if (!opened) {
        failure = error->message;
        g_error_free(error);
    }
    return opened;
}

}  // namespace platform
