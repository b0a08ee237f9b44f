// What would keep a command from starting as written on POSIX: the same
// resolution as the shell's (a name on PATH, a path, a document or folder in
// its default application), looked at without starting anything.
#include "platform/start_check.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/common/filled_in.h"
#include "platform/localized.h"
#include "platform/posix/desktop_module.h"
#include "platform/posix/program_search.h"
#include "platform/posix/start_failure.h"
#include "platform/common/shell_expansion.h"
#include "platform/shell_execute.h"
#include "platform/common/utf8.h"
#include "platform/common/visible_text.h"

namespace platform {

namespace {

// Whether the file begins as a program does: a script's "#!" or an ELF
// header. Together with the type, which knows scripts by their name, this
// tells a program that lacks its mode from a document.
bool looksLikeProgram(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return false;
    char start[4] = {};
    struct stat status;
    const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    const ssize_t count = regular ? read(descriptor, start, sizeof start) : 0;
    close(descriptor);
    const std::string_view bytes(start, count > 0 ? static_cast<size_t>(count) : 0);
    return bytes.starts_with("#!") || bytes.starts_with("\x7f" "ELF");
}

struct Handler {
    bool known = false;  // false: the type could not be told, `failure` says why
    std::string contentType;
    bool programType = false;  // a script or an executable, by its type
    std::string application;  // empty: none is registered
    std::string failure;
};

Handler handlerOf(const std::string& path) {
    Handler handler;
    const DesktopModule* desktop = desktopModule(handler.failure);
    handler.known =
        desktop && desktop->defaultApplicationOf(path, handler.contentType, handler.programType,
                                                 handler.application, handler.failure);
    // The name comes from any desktop file: quoted in part, and visibly.
    if (!handler.application.empty()) {
        handler.application = encodeUtf8(visibleExcerpt(decodeUtf8(handler.application)));
    }
    return handler;
}

std::string noApplication(const Handler& handler, bool folder) {
    return folder ? filledIn(localized("no application opens folders (%s)"), {handler.contentType})
                  : filledIn(localized("no application opens files of type %s"),
                             {handler.contentType});
}

// A document, a folder, or a file that is not executable: what opening it would do.
std::string openingProblem(const std::string& path, bool folder) {
    const Handler handler = handlerOf(path);
    const bool program = !folder && (handler.programType || looksLikeProgram(path));
    if (!handler.known) {
        const std::string unknown =
            filledIn(localized("which application would open it cannot be told: %s"),
                     {handler.failure});
        return program ? filledIn(localized("it is not executable, so it would be opened as a "
                                            "document; %s"),
                                  {unknown})
                       : unknown;
    }
    if (program) {
        return handler.application.empty()
                   ? filledIn(localized("it is not executable, so it would be opened as a "
                                        "document, but no application is registered for its "
                                        "type (%s); make it executable (chmod +x) to run it"),
                              {handler.contentType})
                   : filledIn(localized("it is not executable, so it would be opened as a "
                                        "document, in %s (%s); make it executable (chmod +x) "
                                        "to run it"),
                              {handler.application, handler.contentType});
    }
    return handler.application.empty() ? noApplication(handler, folder) : std::string();
}

std::string fileProblem(const std::string& file) {
    const bool bareName = file.find('/') == std::string::npos;
    if (bareName && !findOnSearchPath(file).empty()) return {};
    struct stat status;
    if (stat(file.c_str(), &status) != 0) {
        const int error = errno;
        if (bareName) {
            return withExpansionHint(file, localized("no program of this name on PATH, nor such a file"));
        }
        return withExpansionHint(file, error == ENOENT || error == ENOTDIR
                                           ? localized("no such file or folder")
                                           : strerror(error));
    }
    if (isExecutableFile(file)) {
        if (!bareName) return {};
        return filledIn(localized("not on PATH; a program in the working folder is written ./%s"),
                        {file});
    }
    return openingProblem(file, S_ISDIR(status.st_mode));
}

std::string nativeText(const WCHAR* text) {
    return text ? encodeUtf8Escaped(text) : std::string();
}

}  // namespace

std::string withExpansionHint(const std::string& file, std::string reason) {
    if (!holdsShellExpansion(std::string_view(file))) return reason;
    return reason + localized("; nothing expands ~ or $NAME in a command's file: write the path "
                              "in full");
}

std::u16string startProblem(const SHELLEXECUTEINFO& request) {
    const bool browse = request.lpFile && request.lpFile == fileBrowserName;
    const std::string problem = browse ? openingProblem(nativeText(request.lpParameters), true)
                                       : fileProblem(nativeText(request.lpFile));
    return decodeUtf8(problem);
}

std::string documentFailure(const std::string& path, bool folder, const std::string& openFailure) {
    const Handler handler = handlerOf(path);
    if (!folder && (handler.programType || looksLikeProgram(path))) {
        return filledIn(localized("It is not executable (chmod +x makes it a program); opened "
                                  "as a document, it failed: %s"),
                        {openFailure});
    }
    if (handler.known && handler.application.empty()) {
        return folder ? filledIn(localized("It is a folder, and no application opens folders (%s)."),
                                 {handler.contentType})
                      : filledIn(localized("It is a document, and no application opens files of "
                                           "type %s."),
                                 {handler.contentType});
    }
    return openFailure;
}

}  // namespace platform
