// SPDX-License-Identifier: MIT
#include "app/script_answer.h"

#include <algorithm>
#include <vector>

#include "app/app_main.h"
#include "app/app_state.h"
#include "app/prompt_threads.h"
#include "app/report/message_text.h"
#include "app/report/option_warnings.h"
#include "app/report/parameter_file_failure.h"
#include "app/report/program_output.h"
#include "params/option_table.h"
#include "platform/common/visible_text.h"
#include "platform/console.h"
#include "platform/message_box.h"

namespace {

// A command option: the script acts on the answer, so none may be given.
std::vector<PlacedWarning> commandMistakes(const ParseRecord& record,
                                           const Parameters& parameters) {
    std::vector<PlacedWarning> mistakes;
    for (const Setting setting : {Setting::command1, Setting::command2}) {
        const OptionEntry& entry = optionOf(setting);
        if (!(parameters.*entry.given)) continue;
        const std::u16string option =
            std::u16string(entry.name) +
            platform::visibleExcerpt(record.valueAsRead(setting, parameters));
        mistakes.push_back({record.of(setting).origin,
                            messageText("{option} is a command, and --ask starts none: the script "
                                        "acts on the answer",
                                        {{u"option", option}}),
                            Finding::Kind::mistake});
    }
    return mistakes;
}

// On standard error, or, for a program without one, in a box as --check
// shows its report.
void tellMistakes(const std::u16string& programName, const std::vector<std::u16string>& lines) {
    if (platform::hasStandardStreams()) {
        writeWarnings(programName, lines);
        return;
    }
    std::u16string text;
    for (const std::u16string& line : lines) text += line + u'\n';
    platform::MessageBoxW(nullptr, text.c_str(), programName.c_str(),
                          platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace

std::u16string_view answerWord(int32_t answerCode) {
    switch (answerCode) {
        case platform::IDOK: return u"ok";
        case platform::IDCANCEL: return u"cancel";
        case platform::IDYES: return u"yes";
        case platform::IDNO: return u"no";
        default: return {};
    }
}

int answerScript(const TokenList& options, const TokenList* splitLine,
                 const std::u16string& programName) {
    platform::reachStandardStreams();
    AppState& state = appState();
    ParameterParser& parser = state.parser;
    parser.readsDefaultFile = false;  // its messages are not shown: the mistake is told
    const bool fileRead = parser.parseParameters(state.modulePath, options);
    Parameters& parameters = parser.parameters;
    std::vector<Finding> findings =
        optionFindings(parser, splitLine, commandMistakes(parser.record, parameters));
    if (!fileRead) {
        findings.insert(findings.begin(), {Finding::Kind::mistake, parameterFileFailure(parser)});
    }
    std::vector<std::u16string> lines;
    for (Finding& finding : findings) lines.push_back(std::move(finding.line));
    if (std::any_of(findings.begin(), findings.end(),
                    [](const Finding& f) { return f.kind == Finding::Kind::mistake; })) {
        tellMistakes(programName, lines);
        return exitMistake;
    }
    writeWarnings(programName, lines);
    // A script's question waits for its person unless a timeout is given.
    if (!parameters.timeoutGiven) parameters.timeout = platform::INFINITE;
    // Nobody who could not be asked is answered for: the timeout counts only
    // for a prompt that was shown.
    const RaceResult race = raceForAnswer(platform::TimeoutEffect::closes, UnseenPrompt::awaited);
    const std::u16string_view word = race.promptStarted ? answerWord(race.answerCode) : u"";
    if (word.empty()) return exitMistake;
    platform::writeStandardOutput(std::u16string(word) + u'\n');
    const bool yes = race.answerCode == platform::IDOK || race.answerCode == platform::IDYES;
    return yes ? exitSuccess : exitFailure;
}
