#include "app/check_report.h"

#include <string>

#include "app/app_main.h"
#include "app/message_text.h"
#include "app/parameter_file_failure.h"
#include "app/prompt_buttons.h"
#include "platform/types.h"
#include "platform/utf8.h"
#include "platform/visible_text.h"

namespace {

std::u16string decimal(uint32_t number) {
    return platform::decodeUtf8(std::to_string(number));
}

// A setting's value as an option would give it: value names for the style
// bits, texts made visible.
std::u16string shownValue(const Parameters& parameters, Setting setting) {
    switch (setting) {
        case Setting::buttonType: return buttonSetName(parameters);
        case Setting::defaultButton: return preselectedButtonNumber(parameters);
        case Setting::icon:
            switch (static_cast<platform::UINT>(parameters.icon)) {
                case platform::MB_ICONERROR: return u"ERROR";
                case platform::MB_ICONWARNING: return u"WARNING";
                case platform::MB_ICONINFORMATION: return u"INFORMATION";
                default: return u"QUESTION";
            }
        case Setting::text: return platform::visibleText(parameters.text, false);
        case Setting::newline: return platform::visibleText(parameters.newline, false);
        case Setting::caption: return platform::visibleText(parameters.caption, false);
        case Setting::timeout: return decimal(parameters.timeout);
        case Setting::command1: return platform::visibleText(parameters.command1, false);
        case Setting::command2: return platform::visibleText(parameters.command2, false);
        case Setting::paramFile: return platform::visibleText(parameters.paramFile, false);
    }
    return {};
}

std::u16string settingLine(const ParameterParser& parser, Setting setting) {
    const std::u16string option =
        std::u16string(optionNameOf(setting)) + shownValue(parser.parameters, setting);
    const OptionOrigin& origin = parser.record.of(setting).origin;
    switch (origin.kind) {
        case OptionOrigin::Kind::commandLine:
            return messageText("  {option}   (command line)", {{u"option", option}});
        case OptionOrigin::Kind::parameterFile:
            return messageText("  {option}   (parameter file, line {line})",
                               {{u"option", option}, {u"line", decimal(origin.line)}});
        case OptionOrigin::Kind::builtIn: break;
    }
    return messageText("  {option}   (default)", {{u"option", option}});
}

std::u16string buttonsLine(const Parameters& parameters) {
    std::u16string buttons;
    for (const std::u16string& label : buttonLabels(parameters)) {
        buttons += (buttons.empty() ? u"" : u", ") + label;
    }
    if (!preselectedButtonExists(parameters)) {
        return messageText("Buttons: {buttons}; preselected: button {number}, which the box does "
                           "not have",
                           {{u"buttons", buttons}, {u"number", preselectedButtonNumber(parameters)}});
    }
    const size_t index = preselectedButtonNumber(parameters)[0] - u'1';
    return messageText("Buttons: {buttons}; preselected: {button}",
                       {{u"buttons", buttons}, {u"button", buttonLabels(parameters)[index]}});
}

std::u16string timeoutLine(const Parameters& parameters) {
    if (parameters.timeout == platform::INFINITE) {
        return messageText("Timeout: none ({milliseconds} ms never passes); only an answer ends "
                           "the prompt",
                           {{u"milliseconds", decimal(parameters.timeout)}});
    }
    const int32_t answer = defaultAnswerOf(parameters);
    const std::u16string milliseconds = decimal(parameters.timeout);
    const std::u16string label = answerLabel(answer);
    const std::u16string command = selectCommand(parameters, answer);
    if (answer == platform::IDCANCEL) {
        return messageText("Timeout: after {milliseconds} ms the answer is Cancel, which starts "
                           "nothing",
                           {{u"milliseconds", milliseconds}});
    }
    const std::u16string option(
        optionNameOf(answer == platform::IDNO ? Setting::command2 : Setting::command1));
    if (command.empty()) {
        return messageText("Timeout: after {milliseconds} ms the answer is {answer}; {option} is "
                           "empty, so nothing starts",
                           {{u"milliseconds", milliseconds}, {u"answer", label},
                            {u"option", option}});
    }
    return messageText("Timeout: after {milliseconds} ms the answer is {answer}, which starts "
                       "{option}{command}",
                       {{u"milliseconds", milliseconds}, {u"answer", label}, {u"option", option},
                        {u"command", platform::visibleText(command, false)}});
}

}  // namespace

std::u16string checkReport(const ParameterParser& parser, bool fileRead,
                           const std::vector<std::u16string>& warnings) {
    const Parameters& parameters = parser.parameters;
    std::u16string report = messageText("Parameter file: {file}",
                                        {{u"file", platform::visibleText(parameters.paramFile,
                                                                         false)}});
    report += u'\n';
    if (fileRead) {
        report += messageText("Settings:") + u'\n';
        for (size_t i = 0; i < settingCount; ++i) {
            report += settingLine(parser, static_cast<Setting>(i)) + u'\n';
        }
        report += buttonsLine(parameters) + u'\n';
        report += timeoutLine(parameters) + u'\n';
    } else {
        report += messageText("The parameter file cannot be read; a run shows these messages "
                              "and starts nothing:") +
                  u'\n';
        for (const std::u16string& message : parser.record.errorMessages) {
            report += u"  " + platform::visibleText(message, false) + u'\n';
        }
        report += parameterFileFailure(parser) + u'\n';
    }
    if (warnings.empty()) {
        report += messageText("No warnings.") + u'\n';
    } else {
        report += messageText("Warnings:") + u'\n';
        for (const std::u16string& warning : warnings) report += u"  " + warning + u'\n';
    }
    return report;
}
