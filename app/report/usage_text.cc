// SPDX-License-Identifier: MIT
#include "app/report/usage_text.h"

#include <vector>

#include "app/report/message_text.h"
#include "app/requested_action.h"
#include "params/option_grammar.h"
#include "params/option_table.h"
#include "platform/localized.h"
#include "platform/types.h"

#ifndef ASKLET_VERSION
#error "ASKLET_VERSION names the version, from the build"
#endif

std::u16string usageText(std::u16string_view programName, std::u16string_view parameterFile) {
    using platform::translatable;
    // Each line is one text for the translators; option and value names stay.
    static constexpr const char* lines[] = {
        translatable("Usage: {program} [-option=value]..."),
        translatable("       {program} --check [-option=value]..."),
        translatable("       {program} --ask [-option=value]..."),
        translatable("       {program} --help | -h | -help | --version"),
        translatable("Request words count only as the first argument, in any letter case:"),
        translatable("  {requests}; on Windows also {windowsRequests}"),
        "",
        translatable(
            "Shows one message box, the prompt, and by its answer starts command1 (OK, Yes),"),
        translatable(
            "command2 (No) or nothing (Cancel); when the timeout passes first, the preselected"),
        translatable("button's answer counts. Option names and value names ignore letter case."),
        "",
        translatable("Options:"),
        translatable("  {buttonType}OK|OKCANCEL|YESNO|YESNOCANCEL   the buttons (default: OK)"),
        translatable("  {defaultButton}1|2|3    the preselected button (default: 1)"),
        translatable("  {icon}QUESTION|INFORMATION|WARNING|EXCLAMATION|ERROR   the icon (default: "
                     "QUESTION)"),
        translatable("  {text}TEXT              the prompt's text (default: よろしいですか？)"),
        translatable("  {caption}TEXT           the prompt's title (default: Asklet)"),
        translatable("  {newline}MARKER         the marker in the text that becomes a line break;"),
        translatable(
            "                          empty turns it off (default: \\n, a backslash and n)"),
        translatable(
            "  {timeout}MILLISECONDS   the time until the preselected button's answer counts;"),
        translatable("                          {never} never passes (default: 5000)"),
        translatable("  {command1}COMMAND       started for OK and Yes (default: none)"),
        translatable("  {command2}COMMAND       started for No (default: none)"),
        translatable(
            "  {paramFile}FILE         another parameter file: an absolute path, or a name in the"),
        translatable("                          program's folder (default: the file below)"),
        translatable("A COMMAND is FILE|PARAMETERS, a shortcut ending in .lnk, or a file or folder "
                     "to open."),
        translatable(
            "A value that begins with ' or \" loses that quote, and its last character too when"),
        translatable("that is the same quote."),
        "",
        translatable(
            "  --check                 reads the options and the parameter file as a run does and"),
        translatable(
            "                          shows each setting, where it came from, and every warning;"),
        translatable("                          shows no prompt and starts nothing"),
        translatable(
            "  --ask                   shows the prompt for a script and starts nothing: writes"),
        translatable(
            "                          ok, cancel, yes or no on standard output; reads only the"),
        translatable(
            "                          parameter file that {paramFile} names, and has no timeout"),
        translatable(
            "                          unless {timeout} gives one; a mistake in the options, a"),
        translatable(
            "                          {command1} or {command2} among them, is told on standard"),
        translatable("                          error and nothing is shown"),
        translatable("  --help, -h, -help       shows this text"),
        translatable("  --version               shows the name and the version"),
        "",
        translatable(
            "On POSIX systems each argument is one option: the shell has already split the"),
        translatable(
            "command line, so {program} \"{text}a {caption}b\" shows the text \"a {caption}b\"."),
        "",
        translatable("Parameter file (required): {file}"),
        translatable(
            "It lies beside the program and is named after it: the program's path without its"),
        translatable(
            "extension, then Param.txt. One option per line; other lines are comments. The"),
        translatable(
            "command line wins over the file; within the file, the first line of an option wins."),
        "",
        translatable("Exit status:"),
        translatable(
            "  0       the answer or the timeout chose, and the chosen command was started, or"),
        translatable("          the answer chose no command"),
        translatable(
            "  1       the parameter file could not be read, the prompt could not be shown, or"),
        translatable("          the chosen command could not be started"),
        translatable("  2       --ask: a mistake in the options, or no prompt could be shown"),
        translatable("  128+N   ended by signal N (POSIX)"),
        translatable("With --ask, 0 is OK or Yes and 1 is No or Cancel."),
    };
    // Each option is a field named after its setting, as {text}.
    const std::u16string never = decimalText(platform::INFINITE);
    std::u16string requests;
    std::u16string windowsRequests;
    for (const RequestWord& request : requestWords) {
        std::u16string& list = request.windowsOnly ? windowsRequests : requests;
        list += (list.empty() ? u"" : u" ") + std::u16string(request.word);
    }
    std::vector<TextValue> values{{u"program", programName},
                                  {u"file", parameterFile},
                                  {u"never", never},
                                  {u"requests", requests},
                                  {u"windowsRequests", windowsRequests}};
    for (const OptionEntry& option : optionTable) {
        values.emplace_back(option.name.substr(1, option.name.size() - 2), option.name);
    }
    std::u16string text;
    for (const char* line : lines) {
        if (*line) text += messageText(line, values);
        text += u'\n';
    }
    return text;
}

std::u16string versionText(std::u16string_view programName) {
    return messageText("{program} (Asklet) {version}",
                       {{u"program", programName}, {u"version", u"" ASKLET_VERSION}}) +
           u"\n" +
           messageText("MIT licence: free to use, copy, change and pass on, without warranty.") +
           u"\n";
}
