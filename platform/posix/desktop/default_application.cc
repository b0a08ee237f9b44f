// SPDX-License-Identifier: MIT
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

// Whether GIO finds a terminal for an application that runs in one: the
// programs that GLib 2.74 looks for on PATH, in its order.
bool terminalFound() {
    for (const char* terminal : {"gnome-terminal", "mate-terminal", "xfce4-terminal", "tilix",
                                 "konsole", "nxterm", "color-xterm", "rxvt", "dtterm", "xterm"}) {
        gchar* const found = g_find_program_in_path(terminal);
        const bool present = found != nullptr;
        g_free(found);
        if (present) return true;
    }
    return false;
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

bool findDefaultApplication(const std::string& path, std::string& contentType, bool& programType,
                            std::string& application, bool& terminalMissing, std::string& failure) {
    GError* error = nullptr;
    GFile* file = g_file_new_for_path(path.c_str());
    GFileInfo* information = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                               G_FILE_QUERY_INFO_NONE, nullptr, &error);
    if (!information) {
        g_object_unref(file);
        failure = error->message;
        g_error_free(error);
        return false;
    }
    const char* type = g_file_info_get_content_type(information);
    contentType = type ? type : "";
    // Scripts of every language and executables are kinds of this type.
    programType = type && g_content_type_is_a(type, "application/x-executable");
    g_object_unref(information);
    // The same question as the opening asks, so that the answer is the one it gets.
    GAppInfo* handler = g_file_query_default_handler(file, nullptr, nullptr);
    g_object_unref(file);
    application.clear();
    terminalMissing = false;
    if (handler) {
        const char* name = g_app_info_get_display_name(handler);
        application = name && *name ? name : g_app_info_get_name(handler);
        terminalMissing = G_IS_DESKTOP_APP_INFO(handler) &&
                          g_desktop_app_info_get_boolean(G_DESKTOP_APP_INFO(handler),
                                                         G_KEY_FILE_DESKTOP_KEY_TERMINAL) &&
                          !terminalFound();
        g_object_unref(handler);
    }
    return true;
}

}  // namespace platform
