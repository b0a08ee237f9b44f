// SPDX-License-Identifier: MIT
#include "app/report/command_warnings.h"

#include "app/report/message_text.h"
#include "launch/command_launcher.h"
#include "platform/common/visible_text.h"
#include "platform/shell_execute.h"
#include "platform/start_check.h"

namespace {

// The problem of a command without a bar that names no file, and whose
// first word is a program of the search path: with the bar that was
// forgotten after that word, what it would start.
std::u16string withForgottenBar(Setting setting, const std::u16string& command,
                                std::u16string_view file, const std::u16string& problem) {
    // Each test that fails returns the problem unchanged, so a hint is added only when every one
    // holds. It takes a command with no bar and a blank to split at: "tool a.txt" qualifies,
    // "tool" alone does not.
    constexpr std::u16string_view blanks = u" \t";
    const size_t blank = file.find_first_of(blanks);
    if (command.find(u'|') != std::u16string::npos || blank == std::u16string_view::npos) {
        return problem;
    }
    const std::u16string_view program = file.substr(0, blank);
    // A copy, since the system call needs text that ends in a NUL, which a view does not promise.
    const std::u16string whole(file);
    // A first word with a slash is a path and not a name to search for. When the whole text is an
    // existing file, as "my notes.txt" may be, the blank belongs to its name and no bar was
    // forgotten.
    if (program.empty() || program.find_first_of(u"/\\") != std::u16string_view::npos ||
        platform::GetFileAttributesW(whole.c_str()) != platform::INVALID_FILE_ATTRIBUTES) {
        return problem;
    }
    // Skips all the blanks between the two parts: in "tool  a.txt" the first blank is at 4 and the
    // rest begins at 6. With nothing but blanks behind the word, the parameters are empty.
    const size_t rest = file.find_first_not_of(blanks, blank);
    const std::u16string parameters(rest == std::u16string_view::npos ? u"" : file.substr(rest));
    const ShellRequest barred(program, parameters);
    // The mended command is checked in turn, so the warning never proposes one that has a start
    // problem of its own.
    if (!platform::startProblem(barred.info).empty()) return problem;
    const std::u16string mended =
        std::u16string(optionOf(setting).name) + std::u16string(program) + u"|" + parameters;
    return messageText(
        "{problem}; had a | been written after {program} ({mended}), it would "
        "start the program {program}",
        {{u"problem", problem},
         {u"program", platform::visibleExcerpt(program)},
         {u"mended", platform::visibleExcerpt(mended)}});
}

// Why the command would not start as written; empty when it would, or when
// it starts nothing on purpose (an empty file part).
std::u16string commandProblem(Setting setting, const std::u16string& command) {
    bool fromShortcut = false;
    const FileAndParameters launch = commandFileAndParameters(command, &fromShortcut);
    // file is a view, so launch is kept as a named value for as long as file is in use.
    const std::u16string_view file = fileAsTheShellReadsIt(launch.file);
    // An empty file has two meanings: behind a shortcut it is a problem to report, but in a
    // command written directly it starts nothing on purpose and gives no problem.
    if (file.empty()) {
        return fromShortcut ? messageText(
                                  "the shortcut has no target that can be read (no such "
                                  "file, or no shortcut), so nothing starts")
                            : std::u16string();
    }
    const ShellRequest request(file, launch.parameters);
    const std::u16string problem = platform::startProblem(request.info);
    if (problem.empty()) return problem;
    // The forgotten bar is looked for only in a command that the user wrote out; a shortcut's
    // target was not typed there, so its problem is told with the target's name instead.
    if (!fromShortcut) return withForgottenBar(setting, command, file, problem);
    return messageText("its target {file}: {problem}",
                       {{u"file", platform::visibleExcerpt(file)}, {u"problem", problem}});
}

// Every setting but command1 gives command2, so only these two may be passed.
const std::u16string& commandOf(const Parameters& parameters, Setting setting) {
    return setting == Setting::command1 ? parameters.command1 : parameters.command2;
}

}  // namespace

std::vector<std::u16string> startedFileLines(const ParameterParser& parser) {
    std::vector<std::u16string> lines;
    for (const Setting setting : {Setting::command1, Setting::command2}) {
        const std::u16string& command = commandOf(parser.parameters, setting);
        if (command.empty()) continue;
        // Null, because a line is written in the same way whether or not a shortcut led to the
        // file.
        const FileAndParameters launch = commandFileAndParameters(command, nullptr);
        const std::u16string_view file = fileAsTheShellReadsIt(launch.file);
        if (file.empty()) continue;
        const std::u16string started =
            platform::startedFile(ShellRequest(file, launch.parameters).info);
        if (started.empty()) continue;
        lines.push_back(messageText("{option} starts {file}",
                                    {{u"option", optionOf(setting).name},
                                     {u"file", platform::visibleText(started, false)}}));
    }
    return lines;
}

std::vector<PlacedWarning> commandWarnings(const ParameterParser& parser) {
    std::vector<PlacedWarning> warnings;
    for (const Setting setting : {Setting::command1, Setting::command2}) {
        const std::u16string& command = commandOf(parser.parameters, setting);
        if (command.empty()) continue;
        const std::u16string problem = commandProblem(setting, command);
        if (problem.empty()) continue;
        // The setting's origin goes along so that optionFindings can put the warning at the
        // argument or line that gave the command.
        warnings.push_back({parser.record.of(setting).origin,
                            messageText("{option}{command} cannot start as written: {problem}",
                                        {{u"option", optionOf(setting).name},
                                         {u"command", platform::visibleExcerpt(command)},
                                         {u"problem", platform::visibleText(problem, false)}})});
    }
    return warnings;
}
