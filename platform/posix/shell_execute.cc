// SPDX-License-Identifier: MIT
// Files and the shell on POSIX: programs started with posix_spawn, documents
// and folders opened through the desktop module's GIO.
#include "platform/shell_execute.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "platform/common/filled_in.h"
#include "platform/common/shortcut_text.h"
#include "platform/common/utf8.h"
#include "platform/common/visible_text.h"
#include "platform/localized.h"
#include "platform/message_box.h"
#include "platform/posix/descriptor_write.h"
#include "platform/posix/desktop_module.h"
#include "platform/posix/dialog_environment.h"
#include "platform/posix/program_search.h"
#include "platform/posix/program_start.h"
#include "platform/posix/start_failure.h"
#include "platform/posix/terminal/terminal_box.h"
#include "platform/withdraw_boxes.h"

namespace platform {

const bool fileNamesIgnoreCase = false;

namespace {

std::string nativeText(const WCHAR* text) {
    return text ? encodeUtf8Escaped(text) : std::string();
}

// Opens the file or folder in the desktop's default application for it;
// loads the desktop module. A failure says why in the user's words.
bool openWithDefaultApplication(const std::string& path, bool folder, std::string& failure) {
    const DesktopModule* desktop = desktopModule(failure);
    if (!desktop) return false;
    if (desktop->openWithDefaultApplication(path, dialogOnlyVariables(), failure)) return true;
    failure = documentFailure(path, folder, failure);
    return false;
}

// A name without a slash is a program on PATH, as in the shell; any other
// file is a path: a program when it is executable, otherwise a document or a
// folder, opened in its default application.
bool startFile(const std::string& file, const std::string& parameters, std::string& failure) {
    const bool bareName = file.find('/') == std::string::npos;
    if (bareName) {
        const std::string program = findOnSearchPath(file);
        if (!program.empty()) return startProgram(program, file, parameters, failure);
    }
    struct stat status;
    if (stat(file.c_str(), &status) != 0) {
        failure = withExpansionHint(
            file, bareName ? localized("There is no program of this name on PATH, nor such a file.")
                           : strerror(errno));
        return false;
    }
    if (isExecutableFile(file)) {
        if (bareName) {
            failure = filledIn(localized("There is no program of this name on PATH; a program "
                                         "in the working folder is written ./%s."),
                               {file});
            return false;
        }
        return startProgram(file, file, parameters, failure);
    }
    return openWithDefaultApplication(file, S_ISDIR(status.st_mode), failure);
}

// Tells the user which file could not be started and why, as the shell does
// when the request asks for no silence. The shell is asked once the run has
// decided, so a prompt still open (after a timeout) is dead by now and goes
// first.
void reportFailure(const std::string& file, const std::string& failure) {
    withdrawOtherThreadsBoxes();
    const size_t slash = file.rfind('/');
    const bool named = slash != std::string::npos && slash + 1 < file.size();
    const std::u16string caption = decodeUtf8(named ? file.substr(slash + 1) : file);
    const std::string notStarted = filledIn(localized("“%s” could not be started."), {file});
    const std::u16string text = decodeUtf8(notStarted + "\n" + failure);
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    // The same on standard error once the box is closed, where a log or the
    // terminal keeps it.
    writeBytes(STDERR_FILENO,
               encodeUtf8(visibleText(decodeUtf8(std::string(program_invocation_short_name) + ": " +
                                                 notStarted + " " + failure),
                                      false)) +
                   "\n");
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

// The run hands its command over only once it has decided: a prompt still
// open on the terminal is dead, and the started program gets the terminal as
// it was. (A GTK prompt goes only before a failure box: loading GTK here
// would delay the command.)
void reportUnstartedCommand(const WCHAR* command, const WCHAR* reason) {
    reportFailure(nativeText(command), nativeText(reason));
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* request) {
    withdrawTerminalMessageBoxes();
    const std::string file = nativeText(request->lpFile);
    const std::string parameters = nativeText(request->lpParameters);
    std::string failure;
    const bool browse = request->lpFile && request->lpFile == fileBrowserName;
    const bool started = browse ? openWithDefaultApplication(parameters, true, failure)
                                : startFile(file, parameters, failure);
    if (!started) reportFailure(browse ? parameters : file, failure);
    return started;
}

}  // namespace platform
