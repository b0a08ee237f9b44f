#include "app/report/command_warnings.h"

#include "app/report/message_text.h"
#include "launch/command_launcher.h"
#include "platform/start_check.h"
#include "platform/common/visible_text.h"

namespace {

// Why the command would not start as written; empty when it would, or when
// it starts nothing on purpose (an empty file part).
std::u16string commandProblem(const std::u16string& command) {
    bool fromShortcut = false;
    const FileAndParameters launch = commandFileAndParameters(command, &fromShortcut);
    const std::u16string_view file = fileAsTheShellReadsIt(launch.file);
    if (file.empty()) {
        return fromShortcut ? messageText("the shortcut has no target that can be read (no such "
                                          "file, or no shortcut), so nothing starts")
                            : std::u16string();
    }
    const ShellRequest request(file, launch.parameters);
    const std::u16string problem = platform::startProblem(request.info);
    if (problem.empty() || !fromShortcut) return problem;
    return messageText("its target {file}: {problem}",
                       {{u"file", platform::visibleExcerpt(file)}, {u"problem", problem}});
}

}  // namespace

std::vector<PlacedWarning> commandWarnings(const ParameterParser& parser) {
    std::vector<PlacedWarning> warnings;
    for (const Setting setting : {Setting::command1, Setting::command2}) {
        const std::u16string& command =
            setting == Setting::command1 ? parser.parameters.command1 : parser.parameters.command2;
        if (command.empty()) continue;
        const std::u16string problem = commandProblem(command);
        if (problem.empty()) continue;
        warnings.push_back({parser.record.of(setting).origin,
                            messageText("{option}{command} cannot start as written: {problem}",
                                        {{u"option", optionOf(setting).name},
                                         {u"command", platform::visibleExcerpt(command)},
                                         {u"problem", platform::visibleText(problem, false)}})});
    }
    return warnings;
}
