// SPDX-License-Identifier: MIT
#include "app/app_main.h"

#include "app/app_state.h"
#include "app/message_reporter.h"
#include "app/prompt_threads.h"
#include "app/report/check_report.h"
#include "app/report/check_warnings.h"
#include "app/report/command_warnings.h"
#include "app/report/message_text.h"
#include "app/report/option_warnings.h"
#include "app/report/parameter_file_failure.h"
#include "app/report/program_output.h"
#include "app/report/usage_text.h"
#include "app/requested_action.h"
#include "app/script_answer.h"
#include "launch/command_launcher.h"
#include "platform/common/buffer_query.h"
#include "platform/common/visible_text.h"
#include "platform/module.h"
#include "platform/shell_execute.h"

#include <vector>

namespace {

void fetchModulePath(platform::HINSTANCE instance) {
    appState().modulePath = platform::queryWholeText([&](char16_t* buffer, size_t size) {
        platform::GetModuleFileNameW(instance, buffer, static_cast<platform::DWORD>(size));
    });
}

TokenList splitCommandLine(const char16_t* commandLine) {
    return splitTokens(commandLine ? commandLine : u"", commandLineDelimiters, commandLineQuotes);
}

// The program's file name, as every text it writes shows it: a name with a
// control character in it (a link named so) must not reach the terminal raw.
std::u16string programName() {
    return platform::visibleText(programFileName(appState().modulePath), false);
}

// A chosen command that names no file never reaches the shell; the user is
// told so as of a command that the shell refused. (A shortcut without a
// target starts nothing, as on the device.)
void reportCommandWithoutFile(const std::u16string& command) {
    const std::u16string reason = command.find(u'|') != std::u16string::npos
                                      ? messageText("There is no file before its |.")
                                      : messageText("It names no file.");
    // A NUL in it, where the command ends for the shell, is shown.
    platform::reportUnstartedCommand(platform::visibleText(command, false).c_str(), reason.c_str());
}

// The answer 0 is a prompt that could not be shown; an answer that chose no
// command is a success; a chosen command succeeds when the shell took it.
int runStatus(int32_t answerCode, const std::u16string& command, LaunchOutcome launch) {
    if (answerCode == 0) return exitFailure;
    if (command.empty()) return exitSuccess;
    return launch == LaunchOutcome::accepted ? exitSuccess : exitFailure;
}

// The parameter file's messages, once the parse has returned: a box each,
// from a reporter of its own, with the program's file name as its caption.
void showParameterErrors(const ParameterParser& parser) {
    for (const std::u16string& message : parser.record.errorMessages) {
        MessageReporter(nullptr, true)
            .show(message, programFileName(parser.programPath), platform::MB_OK);
    }
}

// Reads the parameters for a run; false once the file's messages are shown.
bool parseForRun(const TokenList& tokens) {
    AppState& state = appState();
    const bool parsed = state.parser.parseParameters(state.modulePath, tokens);
    showParameterErrors(state.parser);
    return parsed;
}

int runPrepared() {
    const RaceResult race = raceForAnswer(platform::TimeoutEffect::closesAndNothingStarts,
                                          UnseenPrompt::timeoutAnswers);
    if (!race.raced) {
        writeWarnings(programName(),
                      {messageText("neither the prompt's thread nor the timeout's could be "
                                   "created, so nothing is started")});
        return exitFailure;
    }
    const std::u16string command = selectCommand(appState().parser.parameters, race.answerCode);
    const LaunchOutcome launch = launchCommand(command);
    if (launch == LaunchOutcome::namesNoFile) reportCommandWithoutFile(command);
    return runStatus(race.answerCode, command, launch);
}

int showUsage() {
    const std::u16string file =
        platform::visibleText(resolveParameterFilePath(appState().modulePath, u""), false);
    return showReport(usageText(programName(), file), programName(), platform::MB_ICONINFORMATION)
               ? exitSuccess
               : exitFailure;
}

int showVersion() {
    return showReport(versionText(programName()), programName(), platform::MB_ICONINFORMATION)
               ? exitSuccess
               : exitFailure;
}

// Reads the parameters as a run does, without a message box, and reports them.
int checkParameters(const TokenList& tokens, const TokenList* splitLine) {
    AppState& state = appState();
    const bool fileRead =
        state.parser.parseParameters(state.modulePath, optionsAfterRequest(tokens));
    std::vector<PlacedWarning> checked = checkWarnings(state.parser);
    if (fileRead) {
        for (PlacedWarning& warning : commandWarnings(state.parser)) {
            checked.push_back(std::move(warning));
        }
    }
    const std::vector<std::u16string> warnings = optionWarnings(state.parser, splitLine, checked);
    const bool clean = fileRead && warnings.empty();
    const bool shown = showReport(checkReport(state.parser, fileRead, warnings), programName(),
                                  clean ? platform::MB_ICONINFORMATION : platform::MB_ICONWARNING);
    return clean && shown ? exitSuccess : exitFailure;
}

// `splitLine`: the tokens when the run split the command line itself.
int runOrAnswer(platform::HINSTANCE instance, const TokenList& tokens, const TokenList* splitLine) {
    fetchModulePath(instance);
    // The Windows words, where the command line comes as one text.
    switch (requestedAction(tokens, splitLine != nullptr)) {
        case RequestedAction::help: return showUsage();
        case RequestedAction::version: return showVersion();
        case RequestedAction::check: return checkParameters(tokens, splitLine);
        case RequestedAction::ask:
            return answerScript(optionsAfterRequest(tokens), splitLine, programName());
        case RequestedAction::run: break;
    }
    AppState& state = appState();
    const bool prepared = parseForRun(tokens);
    if (!prepared) writeWarnings(programName(), {parameterFileFailure(state.parser)});
    writeWarnings(programName(), optionWarnings(state.parser, splitLine));
    if (!prepared) return exitFailure;
    return runPrepared();
}

}  // namespace

bool prepareRun(platform::HINSTANCE instance, const char16_t* commandLine) {
    fetchModulePath(instance);
    return parseForRun(splitCommandLine(commandLine));
}

int appMain(platform::HINSTANCE instance, platform::HINSTANCE, const char16_t* commandLine, int) {
    const TokenList tokens = splitCommandLine(commandLine);
    return runOrAnswer(instance, tokens, &tokens);
}

int appMainWithTokens(platform::HINSTANCE instance, const TokenList& tokens) {
    return runOrAnswer(instance, tokens, nullptr);
}

int defaultAnswer() {
    return defaultAnswerOf(appState().parser.parameters);
}
