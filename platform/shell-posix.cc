// Files and the shell on POSIX: programs, documents and folders, started
// through GLib and GIO.
#include <errno.h>
#include <glib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "params/text_decoding.h"
#include "platform/desktop_launch-posix.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/shortcut_text.h"
#include "platform/utf8-posix.h"

namespace platform {

namespace {

// The device's file browser, as commands name it: here the desktop's default
// application for folders.
constexpr std::string_view fileBrowser = "fexplore";

std::string nativeText(const WCHAR* text) {
    return text ? encodeUtf8(text) : std::string();
}

bool isExecutableFile(const struct stat& status, const std::string& path) {
    return S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A name without a slash is a program on PATH, as in the shell; any other
// file is a path: a program when it is executable, otherwise a document or a
// folder, opened in its default application.
bool startFile(const std::string& file, const std::string& parameters, std::string& failure) {
    const bool bareName = file.find('/') == std::string::npos;
    if (bareName) {
        if (gchar* program = g_find_program_in_path(file.c_str())) {
            const std::string path(program);
            g_free(program);
            return startProgram(path, file, parameters, failure);
        }
    }
    struct stat status;
    if (stat(file.c_str(), &status) != 0) {
        failure = bareName ? "There is no program of this name on PATH, nor such a file."
                           : strerror(errno);
        return false;
    }
    if (isExecutableFile(status, file)) {
        if (bareName) {
            failure = "There is no program of this name on PATH; a program in the working folder "
                      "is written ./" + file + ".";
            return false;
        }
        return startProgram(file, file, parameters, failure);
    }
    return openWithDefaultApplication(file, failure);
}

// Tells the user which file could not be started and why, as the shell does
// when the request asks for no silence.
void reportFailure(const std::string& file, const std::string& failure) {
    const size_t slash = file.rfind('/');
    const bool named = slash != std::string::npos && slash + 1 < file.size();
    const std::u16string caption = decodeUtf8(named ? file.substr(slash + 1) : file);
    const std::u16string text = decodeUtf8("“" + file + "” could not be started.\n" + failure);
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace

DWORD GetFileAttributesW(const WCHAR* path) {
    struct stat status;
    if (stat(nativeText(path).c_str(), &status) != 0) return INVALID_FILE_ATTRIBUTES;
    return S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
}

BOOL SHGetShortcutTarget(const WCHAR* shortcut, WCHAR* target, int size) {
    return writeShortcutTarget(shortcutTargetOfFile(shortcut ? shortcut : u""), target, size);
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* request) {
    const std::string file = nativeText(request->lpFile);
    const std::string parameters = nativeText(request->lpParameters);
    std::string failure;
    const bool started = file == fileBrowser
                             ? openWithDefaultApplication(parameters, failure)
                             : startFile(file, parameters, failure);
    if (!started) reportFailure(file == fileBrowser ? parameters : file, failure);
    return started;
}

}  // namespace platform
