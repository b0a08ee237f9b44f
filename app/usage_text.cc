#include "app/usage_text.h"

#include "app/message_text.h"

#ifndef ASKLET_VERSION
#error "ASKLET_VERSION names the version, from the build"
#endif

std::u16string usageText(std::u16string_view programName, std::u16string_view parameterFile) {
    // Each line is one text for the translators; option and value names stay.
    static constexpr const char* lines[] = {
        "Usage: {program} [-option=value]...",
        "       {program} --check [-option=value]...",
        "       {program} --help | -h | --version",
        "",
        "Shows one message box, the prompt, and by its answer starts command1 (OK, Yes),",
        "command2 (No) or nothing (Cancel); when the timeout passes first, the preselected",
        "button's answer counts. Option names and value names ignore letter case.",
        "",
        "Options:",
        "  -buttonType=OK|OKCANCEL|YESNO|YESNOCANCEL   the buttons (default: OK)",
        "  -defaultButton=1|2|3    the preselected button (default: 1)",
        "  -icon=QUESTION|INFORMATION|WARNING|EXCLAMATION|ERROR   the icon (default: QUESTION)",
        "  -text=TEXT              the prompt's text (default: よろしいですか？)",
        "  -caption=TEXT           the prompt's title (default: Asklet)",
        "  -newline=MARKER         the marker in the text that becomes a line break;",
        "                          empty turns it off (default: \\n, a backslash and n)",
        "  -timeout=MILLISECONDS   the time until the preselected button's answer counts;",
        "                          4294967295 never passes (default: 5000)",
        "  -command1=COMMAND       started for OK and Yes (default: none)",
        "  -command2=COMMAND       started for No (default: none)",
        "  -paramFile=FILE         another parameter file: an absolute path, or a name in the",
        "                          program's folder (default: the file below)",
        "A COMMAND is FILE|PARAMETERS, a shortcut ending in .lnk, or a file or folder to open.",
        "A value that begins with ' or \" loses that quote, and its last character too when",
        "that is the same quote.",
        "",
        "  --check                 reads the options and the parameter file as a run does and",
        "                          shows each setting, where it came from, and every warning;",
        "                          shows no prompt and starts nothing",
        "  --help, -h              shows this text",
        "  --version               shows the name and the version",
        "",
        "On POSIX systems each argument is one option: the shell has already split the",
        "command line, so {program} \"-text=a -caption=b\" shows the text \"a -caption=b\".",
        "",
        "Parameter file (required): {file}",
        "It lies beside the program and is named after it: the program's path without its",
        "extension, then Param.txt. One option per line; other lines are comments. The",
        "command line wins over the file; within the file, the first line of an option wins.",
        "",
        "Exit status:",
        "  0       the answer or the timeout chose, and the chosen command was started, or",
        "          the answer chose no command",
        "  1       the parameter file could not be read, the prompt could not be shown, or",
        "          the chosen command could not be started",
        "  128+N   ended by signal N (POSIX)",
    };
    std::u16string text;
    for (const char* line : lines) {
        if (*line) text += messageText(line, {{u"program", programName}, {u"file", parameterFile}});
        text += u'\n';
    }
    return text;
}

std::u16string versionText(std::u16string_view programName) {
    return messageText("{program} (Asklet) {version}",
                       {{u"program", programName}, {u"version", u"" ASKLET_VERSION}}) +
           u"\n";
}
