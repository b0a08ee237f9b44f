// SPDX-License-Identifier: MIT
// What would keep a command from starting as written on POSIX: the same
// resolution as the shell's (a name on PATH, a path, a document or folder in
// its default application), looked at without starting anything.
#include "platform/start_check.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/filled_in.h"
#include "platform/common/shell_expansion.h"
#include "platform/common/utf8.h"
#include "platform/common/visible_text.h"
#include "platform/localized.h"
#include "platform/posix/desktop_module.h"
#include "platform/posix/program_search.h"
#include "platform/posix/sh_words.h"
#include "platform/posix/start_failure.h"
#include "platform/shell_execute.h"

namespace platform {

namespace {

// The first `size` bytes of a regular file; fewer when it is shorter, none
// when it cannot be read.
std::string startOf(const std::string& path, size_t size) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return {};
    std::string start(size, '\0');
    struct stat status;
    const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    const ssize_t count = regular ? read(descriptor, start.data(), size) : 0;
    close(descriptor);
    start.resize(count > 0 ? static_cast<size_t>(count) : 0);
    return start;
}

constexpr std::string_view scriptMark = "#!";
constexpr std::string_view elfMark =
    "\x7f"
    "ELF";

// Whether the file begins as a program does: a script's "#!" or an ELF
// header. Together with the type, which knows scripts by their name, this
// tells a program that lacks its mode from a document.
bool looksLikeProgram(const std::string& path) {
    const std::string start = startOf(path, 4);
    return start.starts_with(scriptMark) || start.starts_with(elfMark);
}

// Whether the file lies on a mount that forbids running programs (noexec),
// where no mode makes it executable.
bool onNoexecMount(const std::string& path) {
    struct statvfs mount;
    return statvfs(path.c_str(), &mount) == 0 && (mount.f_flag & ST_NOEXEC) != 0;
}

std::string shown(const std::string& bytes) {
    return encodeUtf8(visibleExcerpt(decodeUtf8Escaped(bytes)));
}

// Why the system would refuse to run the executable file: a script whose
// interpreter is not there, or a file that is neither a script nor an ELF
// program. As Linux does, only the first line of a script, up to 256 bytes,
// is read for its interpreter, which ends at a blank.
std::string formatProblem(const std::string& program) {
    constexpr size_t scriptLineRead = 256;
    const std::string start = startOf(program, scriptLineRead);
    if (start.starts_with(elfMark)) return {};
    if (!start.starts_with(scriptMark)) {
        return localized(
            "it is executable, but neither a script (#!) nor a program that the "
            "system runs, so starting it fails (Exec format error)");
    }
    const std::string_view line = std::string_view(start).substr(0, start.find('\n'));
    const size_t begin = std::min(line.find_first_not_of(" \t", scriptMark.size()), line.size());
    const std::string interpreter(line.substr(begin, line.find_first_of(" \t", begin) - begin));
    if (interpreter.empty()) {
        return localized(
            "its #! line names no interpreter, so starting it fails (Exec format "
            "error)");
    }
    if (isExecutableFile(interpreter)) return {};
    struct stat status;
    if (stat(interpreter.c_str(), &status) == 0) {
        return filledIn(localized("its interpreter %s (its #! line) is not an executable file, "
                                  "so starting it fails (Permission denied)"),
                        {shown(interpreter)});
    }
    if (interpreter.ends_with('\r')) {
        return filledIn(localized("its interpreter %s (its #! line) does not exist, so starting "
                                  "it fails (No such file or directory): the line ends in a "
                                  "carriage return; save the script with Unix line ends"),
                        {shown(interpreter)});
    }
    return filledIn(localized("its interpreter %s (its #! line) does not exist, so starting it "
                              "fails (No such file or directory)"),
                    {shown(interpreter)});
}

// What would keep the program from starting with these parameters as meant:
// the split that the start makes refuses them, the system refuses the file,
// or a shell would have expanded a word that reaches the program as written.
std::string programProblem(const std::string& program, const std::string& parameters) {
    std::vector<std::string> words;
    std::string failure;
    UnexpandedWord unexpanded;
    if (!splitShellWords(parameters, words, failure, &unexpanded)) return failure;
    if (std::string problem = formatProblem(program); !problem.empty()) return problem;
    if (unexpanded.character == 0) return {};
    return filledIn(localized("its parameters hold %s (in %s), which the program gets as written: "
                              "nothing expands ~, $NAME, * or ? in a command's parameters; for a "
                              "shell's expansions, start sh with -c and the command line"),
                    {std::string(1, unexpanded.character), shown(unexpanded.word)});
}

struct Handler {
    bool known = false;  // false: the type could not be told, `failure` says why
    std::string contentType;
    bool programType = false;      // a script or an executable, by its type
    std::string application;       // empty: none is registered
    bool terminalMissing = false;  // it runs in a terminal, and none is found
    std::string failure;
};

Handler handlerOf(const std::string& path) {
    Handler handler;
    const DesktopModule* desktop = desktopModule(handler.failure);
    handler.known = desktop && desktop->defaultApplicationOf(
                                   path, handler.contentType, handler.programType,
                                   handler.application, handler.terminalMissing, handler.failure);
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
        const std::string unknown = filledIn(
            localized("which application would open it cannot be told: %s"), {handler.failure});
        return program ? filledIn(localized("it is not executable, so it would be opened as a "
                                            "document; %s"),
                                  {unknown})
                       : unknown;
    }
    if (program && onNoexecMount(path)) {
        return localized(
            "it lies on a mount that forbids running programs (noexec), so it "
            "would be opened as a document, whatever its mode: chmod +x cannot "
            "change that; keep it on a mount that allows programs");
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
    if (handler.application.empty()) return noApplication(handler, folder);
    if (handler.terminalMissing) {
        return filledIn(
            localized("it would open in %s (%s), which runs in a terminal (Terminal=true "
                      "in its desktop entry), and no terminal that GIO starts is "
                      "installed: opening it fails (Unable to find terminal required "
                      "for application)"),
            {handler.application, handler.contentType});
    }
    return {};
}

std::string fileProblem(const std::string& file, const std::string& parameters) {
    const bool bareName = file.find('/') == std::string::npos;
    if (bareName) {
        const std::string program = findOnSearchPath(file);
        if (!program.empty()) return programProblem(program, parameters);
    }
    struct stat status;
    if (stat(file.c_str(), &status) != 0) {
        const int error = errno;
        if (bareName) {
            return withExpansionHint(file,
                                     localized("no program of this name on PATH, nor such a file"));
        }
        return withExpansionHint(file, error == ENOENT || error == ENOTDIR
                                           ? localized("no such file or folder")
                                           : strerror(error));
    }
    if (isExecutableFile(file)) {
        if (!bareName) return programProblem(file, parameters);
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
    return reason + localized(
                        "; nothing expands ~ or $NAME in a command's file: write the path "
                        "in full");
}

std::u16string startProblem(const SHELLEXECUTEINFO& request) {
    const bool browse = request.lpFile && request.lpFile == fileBrowserName;
    const std::string problem =
        browse ? openingProblem(nativeText(request.lpParameters), true)
               : fileProblem(nativeText(request.lpFile), nativeText(request.lpParameters));
    return decodeUtf8(problem);
}

std::u16string startedFile(const SHELLEXECUTEINFO& request) {
    const std::string file = nativeText(request.lpFile);
    if (file.empty() || file.find('/') != std::string::npos) return {};
    return decodeUtf8Escaped(findOnSearchPath(file));
}

std::string documentFailure(const std::string& path, bool folder, const std::string& openFailure) {
    const Handler handler = handlerOf(path);
    if (!folder && (handler.programType || looksLikeProgram(path)) && onNoexecMount(path)) {
        return filledIn(localized("It lies on a mount that forbids running programs (noexec), "
                                  "which chmod +x cannot change; opened as a document, it "
                                  "failed: %s"),
                        {openFailure});
    }
    if (!folder && (handler.programType || looksLikeProgram(path))) {
        return filledIn(localized("It is not executable (chmod +x makes it a program); opened "
                                  "as a document, it failed: %s"),
                        {openFailure});
    }
    if (handler.known && handler.application.empty()) {
        return folder
                   ? filledIn(localized("It is a folder, and no application opens folders (%s)."),
                              {handler.contentType})
                   : filledIn(localized("It is a document, and no application opens files of "
                                        "type %s."),
                              {handler.contentType});
    }
    return openFailure;
}

}  // namespace platform
