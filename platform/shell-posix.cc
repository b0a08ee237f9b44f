// Files and the shell on POSIX: programs, documents and folders, started
// through GLib and GIO.
#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The bytes of a regular file; false for anything else, so that a FIFO or a
// device can neither block nor feed the reader without end.
bool readRegularFile(const std::string& path, std::string& bytes) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) return false;
    struct stat status;
    bool read = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    char chunk[4096];
    while (read) {
        const ssize_t count = ::read(file, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            read = count == 0;
            break;
        }
        bytes.append(chunk, static_cast<size_t>(count));
    }
    close(file);
    return read;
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
    std::string bytes;
    if (size <= 0 || !readRegularFile(nativeText(shortcut), bytes)) return false;
    const std::u16string text = shortcutTargetOfText(bytes);
    if (text.empty()) return false;
    const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
    std::copy_n(text.begin(), length, target);
    target[length] = 0;
    return true;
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
