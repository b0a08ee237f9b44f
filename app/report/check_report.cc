// SPDX-License-Identifier: MIT
#include "app/report/check_report.h"

#include <string>

#include "app/answers.h"
#include "app/report/command_warnings.h"
#include "app/report/message_text.h"
#include "app/report/parameter_file_failure.h"
#include "app/report/prompt_buttons.h"
#include "params/option_grammar.h"
#include "params/option_table.h"
#include "platform/common/utf8.h"
#include "platform/common/visible_text.h"
#include "platform/types.h"

namespace {

// A value as the report shows it: visible, and cut, so that a long one
// leaves room in a box for every other setting and every warning. A box
// wraps a line only at its blanks, so a run without one is cut shorter: a
// longer run would make a line wider than the screen.
std::u16string reportValue(std::u16string_view value) {
    // The two limits count different things: 200 counts characters of the value, a surrogate pair
    // as one, while 80 counts the code units that a stretch without a blank takes once it is made
    // visible.
    constexpr size_t shownCharacters = 200;
    constexpr size_t unbrokenCharacters = 80;
    size_t characters = 0;
    size_t end = 0;
    size_t run = 0;  // as shown: a control takes the room of its name
    while (end < value.size() && characters < shownCharacters) {
        const size_t length = platform::isSurrogatePair(value, end) ? 2 : 1;
        const bool blank = value[end] == u' ' || value[end] == u'\t';
        run = blank ? 0 : run + platform::visibleText(value.substr(end, length), false).size();
        // The character that would take the run past 80 is left out: of 100 letters without a
        // blank, 80 are shown and end stays at 80. Each blank sets the run back to 0, so a value
        // of short words is cut by the limit of 200 alone.
        if (run > unbrokenCharacters) break;
        ++characters;
        // end moves by code units and characters by one, so a surrogate pair is taken whole or not
        // at all.
        end += length;
    }
    std::u16string shown = platform::visibleExcerpt(value, characters);
    // An end short of the value's size means that one of the two limits stopped the loop; the full
    // count then tells how long the value really is.
    if (end < value.size()) {
        shown += messageText(" ({count} characters in all)",
                             {{u"count", decimalText(platform::characterCount(value))}});
    }
    return shown;
}

// A setting's value as an option would give it.
std::u16string shownValue(const Parameters& parameters, const OptionEntry& option) {
    // digits is lent to option.shown and lives until the return; reportValue hands back a string
    // of its own, so nothing that leaves here refers to it.
    std::u16string digits;
    return reportValue(option.shown(parameters, digits));
}

// Joins two sources: the value in effect comes from parser.parameters, the place it was read from
// the parser's record.
std::u16string settingLine(const ParameterParser& parser, const OptionEntry& entry) {
    const std::u16string option = std::u16string(entry.name) + shownValue(parser.parameters, entry);
    const OptionOrigin& origin = parser.record.of(entry.setting).origin;
    switch (origin.kind) {
        case OptionOrigin::Kind::commandLine:
            return messageText("  {option}   (command line)", {{u"option", option}});
        case OptionOrigin::Kind::parameterFile:
            return messageText("  {option}   (parameter file, line {line})",
                               {{u"option", option}, {u"line", decimalText(origin.line)}});
        case OptionOrigin::Kind::builtIn: break;
    }
    return messageText("  {option}   (default)", {{u"option", option}});
}

// Names the preselected button by its label when the box has it, and only by its number when it
// does not.
std::u16string buttonsLine(const Parameters& parameters) {
    std::u16string buttons;
    for (const std::u16string& label : buttonLabels(parameters)) {
        buttons += (buttons.empty() ? u"" : u", ") + label;
    }
    if (!preselectedButtonExists(parameters)) {
        return messageText(
            "Buttons: {buttons}; preselected: button {number}, which the box does "
            "not have",
            {{u"buttons", buttons}, {u"number", preselectedButtonNumber(parameters)}});
    }
    // The number comes as text, so its first character less '1' is the index: "2" gives 1. The
    // check above has to come first, since a number beyond the box's buttons would index past the
    // end of the labels.
    const size_t index = preselectedButtonNumber(parameters)[0] - u'1';
    return messageText("Buttons: {buttons}; preselected: {button}",
                       {{u"buttons", buttons}, {u"button", buttonLabels(parameters)[index]}});
}

std::u16string timeoutLine(const Parameters& parameters) {
    // Such a timeout gives no answer, so neither an answer nor a command is worked out for it.
    if (parameters.timeout == platform::INFINITE) {
        return messageText(
            "Timeout: none ({milliseconds} ms never passes); only an answer ends "
            "the prompt",
            {{u"milliseconds", decimalText(parameters.timeout)}});
    }
    const int32_t answer = defaultAnswerOf(parameters);
    const std::u16string milliseconds = decimalText(parameters.timeout);
    const std::u16string label = answerLabel(answer);
    const std::u16string command = selectCommand(parameters, answer);
    // Cancel has to leave here: the choice below takes every answer but No for command1, and would
    // name that option for an answer that starts nothing.
    if (answer == platform::IDCANCEL) {
        return messageText(
            "Timeout: after {milliseconds} ms the answer is Cancel, which starts "
            "nothing",
            {{u"milliseconds", milliseconds}});
    }
    // The option named has to be the one whose command selectCommand returned for this answer,
    // since the last text joins the two as name and value.
    const std::u16string option(
        optionOf(answer == platform::IDNO ? Setting::command2 : Setting::command1).name);
    if (command.empty()) {
        return messageText(
            "Timeout: after {milliseconds} ms the answer is {answer}; {option} is "
            "empty, so nothing starts",
            {{u"milliseconds", milliseconds}, {u"answer", label}, {u"option", option}});
    }
    return messageText(
        "Timeout: after {milliseconds} ms the answer is {answer}, which starts "
        "{option}{command}",
        {{u"milliseconds", milliseconds},
         {u"answer", label},
         {u"option", option},
         {u"command", reportValue(command)}});
}

}  // namespace

std::u16string checkReport(const ParameterParser& parser, bool fileRead,
                           const std::vector<std::u16string>& warnings) {
    const Parameters& parameters = parser.parameters;
    std::u16string report = messageText(
        "Parameter file: {file}", {{u"file", platform::visibleText(parameters.paramFile, false)}});
    report += u'\n';
    if (fileRead) {
        report += messageText("Settings:") + u'\n';
        for (const OptionEntry& option : optionTable) {
            report += settingLine(parser, option) + u'\n';
        }
        report += buttonsLine(parameters) + u'\n';
        report += timeoutLine(parameters) + u'\n';
        for (const std::u16string& line : startedFileLines(parser)) report += line + u'\n';
    } else {
        report += messageText(
                      "The parameter file cannot be read; a run shows these messages "
                      "and starts nothing:") +
                  u'\n';
        // These messages are made visible here, while the warnings below are added as they come; a
        // caller has to hand those over ready to be shown.
        for (const std::u16string& message : parser.record.errorMessages) {
            report += u"  " + platform::visibleText(message, false) + u'\n';
        }
        report += parameterFileFailure(parser) + u'\n';
    }
    // An unreadable file is no clean report: its failure is said above.
    if (warnings.empty()) {
        if (fileRead) report += messageText("No warnings.") + u'\n';
    } else {
        report += messageText("Warnings:") + u'\n';
        for (const std::u16string& warning : warnings) report += u"  " + warning + u'\n';
    }
    return report;
}
