// SPDX-License-Identifier: MIT
#include "app/report/option_warnings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "app/command_line.h"
#include "app/report/message_text.h"
#include "app/report/prompt_buttons.h"
#include "app/requested_action.h"
#include "params/option_grammar.h"
#include "params/option_table.h"
#include "platform/common/visible_text.h"
#include "platform/types.h"

namespace {

// Where an option was read, as a warning begins: "command line", or the
// parameter file's path and line.
std::u16string whereRead(const ParameterParser& parser, const OptionOrigin& origin) {
    if (origin.kind == OptionOrigin::Kind::parameterFile) {
        std::u16string where = platform::visibleText(parser.parameters.paramFile, false);
        if (origin.line > 0) where += u":" + decimalText(static_cast<uint64_t>(origin.line));
        return where;
    }
    return messageText("command line");
}

bool isPlainMilliseconds(std::u16string_view value) {
    // all_of holds for an empty range, so an empty value has to be turned away first.
    if (value.empty()) return false;
    if (!std::all_of(value.begin(), value.end(),
                     [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        return false;
    }
    // Leading zeros do not count: "0005" leaves "5". For "000" the search finds nothing and min
    // brings its npos down to the size, so digits is empty and the value passes as a small number.
    const std::u16string_view digits =
        value.substr(std::min(value.find_first_not_of(u'0'), value.size()));
    const std::u16string largest = decimalText(platform::INFINITE);
    // Compared as text, so that no number of digits can overflow: a shorter number is smaller, and
    // at equal length the order of the digits decides. With 4294967295 as the largest, 4294967296
    // fails in its last digit.
    return digits.size() < largest.size() || (digits.size() == largest.size() && digits <= largest);
}

bool namesOneOf(std::u16string_view value, std::initializer_list<std::u16string_view> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::u16string_view name) { return equalsNoCase(value, name); });
}

// Where each warning was read, so that the warnings follow the command line's
// arguments and then the file's lines, whatever they tell.
struct Warning {
    OptionOrigin origin;
    Finding finding;
    // Set for the warnings that optionFindings takes from its caller; inOrder puts them before all
    // others.
    bool stopsRun;
};

// Collects the warnings in whatever order the checks run and sorts them once at the end. It keeps
// a reference to the parser, which therefore has to outlive it.
class Warnings {
public:
    explicit Warnings(const ParameterParser& parser) : parser(parser) {}

    void add(const OptionOrigin& origin, std::u16string message,
             Finding::Kind kind = Finding::Kind::warning, bool stopsRun = false) {
        // The place is put in front before the comparison, so the same message about two lines of
        // the file stays as two warnings.
        std::u16string line = whereRead(parser, origin) + u": " + message;
        const bool known = std::any_of(warnings.begin(), warnings.end(),
                                       [&](const Warning& w) { return w.finding.line == line; });
        // A repeated line is dropped together with its kind and stopsRun; those of the first one
        // added stand.
        if (!known) warnings.push_back({origin, {kind, std::move(line)}, stopsRun});
    }

    void addMistake(const OptionOrigin& origin, std::u16string message) {
        add(origin, std::move(message), Finding::Kind::mistake);
    }

    // The lines that stop a run first; each part in the order of the
    // command line, then of the file; the ones without a place last.
    std::vector<Finding> inOrder() {
        auto place = [](const OptionOrigin& o) {
            switch (o.kind) {
                case OptionOrigin::Kind::commandLine: return std::pair(0, o.argument);
                case OptionOrigin::Kind::parameterFile: return std::pair(1, o.line);
                case OptionOrigin::Kind::builtIn: break;
            }
            return std::pair(2, 0);
        };
        // Stable, so that warnings about the same place keep the order in which they were added,
        // which is the order of the checks in optionFindings.
        std::stable_sort(warnings.begin(), warnings.end(), [&](const Warning& a, const Warning& b) {
            // Negated because false sorts before true: a warning with stopsRun set gives false and
            // comes first.
            return std::pair(!a.stopsRun, place(a.origin)) <
                   std::pair(!b.stopsRun, place(b.origin));
        });
        std::vector<Finding> lines;
        lines.reserve(warnings.size() + trailer.size());
        // The findings are moved out, which leaves the collected ones without their texts, so this
        // can be called only once on an object.
        for (Warning& warning : warnings) lines.push_back(std::move(warning.finding));
        for (Finding& line : trailer) lines.push_back(std::move(line));
        return lines;
    }

    const ParameterParser& parser;
    std::vector<Warning> warnings;
    // Filled directly and not through add, so these lines get no place in front and are not
    // compared with earlier ones.
    std::vector<Finding> trailer;  // after every placed warning
};

// An option as the user wrote it: its name and its value, quoted in part.
std::u16string optionText(const OptionEntry& option, std::u16string_view value) {
    return std::u16string(option.name) + platform::visibleExcerpt(value);
}

std::u16string optionText(Setting setting, std::u16string_view value) {
    return optionText(optionOf(setting), value);
}

// A token as a warning quotes it: in double quotes, unless it begins with a
// quote of its own.
std::u16string quotedToken(std::u16string_view token) {
    const std::u16string shown = platform::visibleExcerpt(token);
    // An empty token has no front to look at, so that is tested first; it is then shown as a pair
    // of quotes with nothing between them.
    if (!token.empty() && commandLineQuotes.find(token.front()) != std::u16string_view::npos) {
        return shown;
    }
    return u"\"" + shown + u"\"";
}

// How the option that a slip hid would be written: on a command line that
// the run splits at blanks, a value with blanks goes into double quotes.
std::u16string mendedOption(const MisreadOption& misread, bool splitAtBlanks) {
    // All three conditions are needed: a line of the file is not split, a value without a blank
    // stays whole as it is, and one that already begins with a double quote would get a second. On
    // a split command line the value a b comes out as "a b" behind the option's name.
    const bool quoteValue = splitAtBlanks &&
                            misread.value.find(u' ') != std::u16string_view::npos &&
                            !misread.value.starts_with(u'"');
    if (!quoteValue) return optionText(*misread.option, misread.value);
    return std::u16string(misread.option->name) + u"\"" + platform::visibleExcerpt(misread.value) +
           u"\"";
}

// The dash that a word processor put in place of "-", as a warning names it.
std::u16string dashName(char16_t dash) {
    switch (dash) {
        case u'\u2013': return messageText("an en dash (U+2013)");
        case u'\u2014': return messageText("an em dash (U+2014)");
        case u'\u2212': return messageText("a minus sign (U+2212)");
        default: break;
    }
    // Reached by every dash without a case above, so another dash that misreadOption comes to
    // accept needs a case of its own, or it would be named as this one.
    return messageText("a fullwidth hyphen-minus (U+FF0D)");
}

// token comes ready to show, quoted or not as its origin asks, while the option is written out
// here as it should have been. The spaced slip is the one that leaves the switch and takes the
// last text.
std::u16string misreadWarning(const MisreadOption& misread, const std::u16string& token,
                              bool splitAtBlanks) {
    const std::u16string option = mendedOption(misread, splitAtBlanks);
    switch (misread.slip) {
        case MisreadOption::Slip::indented:
            return messageText(
                "{token} is no option, since an option begins its line or "
                "argument; without the blanks before it, it would set {option}",
                {{u"token", token}, {u"option", option}});
        case MisreadOption::Slip::quoted:
            return messageText(
                "{token} is no option, since it begins with a quote; written "
                "{option}, it would be read",
                {{u"token", token}, {u"option", option}});
        case MisreadOption::Slip::dash:
            return messageText(
                "{token} is no option, since it begins with {dash}, not the "
                "hyphen-minus -; written {option}, it would be read",
                {{u"token", token}, {u"dash", dashName(misread.dash)}, {u"option", option}});
        case MisreadOption::Slip::spaced: break;
    }
    return messageText(
        "{token} is no option, since an option's name and its = have no blanks "
        "around them; written {option}, it would be read",
        {{u"token", token}, {u"option", option}});
}

// The first explanation that fits is the one given, from the most particular to the most general,
// so an ignored token yields a single warning. The branches' order matters: the last two fit any
// token and would hide the others if they stood earlier.
void warnIgnoredToken(Warnings& warnings, const IgnoredToken& ignored, bool splitCommandLine) {
    const bool commandLine = ignored.origin.kind == OptionOrigin::Kind::commandLine;
    // An argument is put in quotes to show where it begins and ends; a line of the file is shown
    // without them.
    const std::u16string token =
        commandLine ? quotedToken(ignored.token) : platform::visibleExcerpt(ignored.token);
    // Filled by matchingOption in the third condition and read only in that branch.
    std::u16string_view value;
    if (commandLine && isRequestWord(ignored.token, splitCommandLine)) {
        warnings.addMistake(
            ignored.origin,
            messageText("{token} asks for a text only as the first argument; here it is "
                        "no option and is ignored",
                        {{u"token", token}}));
    } else if (const auto misread = misreadOption(ignored.token)) {
        // Blanks call for quotes only on a command line that the run splits itself, so both
        // conditions are passed on as one; for a line of the file it is false.
        warnings.addMistake(ignored.origin,
                            misreadWarning(*misread, token, commandLine && splitCommandLine));
    } else if (const OptionEntry* option = matchingOption(ignored.token, value)) {
        // Only the parameter file's own option names no setting there.
        warnings.add(ignored.origin,
                     messageText("{option} is ignored: only the command line chooses the "
                                 "parameter file",
                                 {{u"option", optionText(*option, value)}}));
    } else if (commandLine) {
        warnings.addMistake(ignored.origin,
                            messageText("{token} is no option and is ignored; an option is written "
                                        "-name=value",
                                        {{u"token", token}}));
    } else {
        warnings.addMistake(ignored.origin, messageText("{line} names no option and is ignored",
                                                        {{u"line", token}}));
    }
}

void warnIgnoredTokens(Warnings& warnings, const ParseRecord& record, bool splitCommandLine) {
    for (const IgnoredToken& ignored : record.ignoredTokens) {
        warnIgnoredToken(warnings, ignored, splitCommandLine);
    }
    // The record keeps only some of the tokens and counts the rest. The count belongs to no single
    // place, so it goes into the trailer, behind every warning that has one.
    if (record.ignoredTokensLeftOut > 0) {
        const std::u16string count = decimalText(record.ignoredTokensLeftOut);
        warnings.trailer.push_back(
            {Finding::Kind::mistake,
             messageText("{count} more arguments and lines that name no option are ignored and "
                         "not listed",
                         {{u"count", count}})});
    }
}

// Works only on a command line that the run split itself; with a null pointer there are no tokens
// to look at.
void warnUnclosedQuote(Warnings& warnings, const TokenList* splitCommandLine) {
    if (!splitCommandLine || splitCommandLine->empty()) return;
    // Only the last token can hold an open quote, since such a quote takes in everything behind it
    // and leaves nothing for a further token.
    const std::u16string& last = splitCommandLine->back();
    const size_t quote = unclosedQuote(last, commandLineQuotes);
    if (quote == std::u16string::npos) return;
    // The number of tokens is also the last one's place, counted from 1: with three tokens the
    // warning stands at argument 3.
    warnings.add(
        {OptionOrigin::Kind::commandLine, 0, static_cast<int32_t>(splitCommandLine->size())},
        messageText("the quote {quote} in {token} is never closed, so all the rest of "
                    "the command line belongs to this option",
                    {{u"quote", std::u16string(1, last[quote])},
                     {u"token", platform::visibleExcerpt(last)}}));
}

std::u16string encodingName(platform::TextEncoding encoding) {
    switch (encoding) {
        case platform::TextEncoding::utf16le: return u"UTF-16LE";
        case platform::TextEncoding::utf16be: return u"UTF-16BE";
        case platform::TextEncoding::utf8: break;
    }
    return u"UTF-8";
}

void warnParameterFile(Warnings& warnings, const ParseRecord& record) {
    // The facts below describe the contents of a file, so they say nothing when reading it failed.
    if (!record.errorMessages.empty()) return;  // not read
    const ParameterFileFacts& file = record.file;
    const OptionOrigin wholeFile{OptionOrigin::Kind::parameterFile, 0};
    const std::u16string readAs = encodingName(file.readAs);
    // The file has one shape, so at most one of these warnings is given; the checks after the
    // switch run whatever it was, and may add to it.
    switch (file.shape) {
        case FileShape::utf16WithoutMark:
            warnings.add(wholeFile,
                         messageText("the file looks like UTF-16 without a byte-order mark (a NUL "
                                     "in every other byte) and was read as {encoding}, so its "
                                     "options are lost; save it as UTF-8, or as UTF-16 with a "
                                     "byte-order mark",
                                     {{u"encoding", readAs}}));
            break;
        case FileShape::utf32Mark:
            warnings.add(wholeFile,
                         messageText("the file begins with a UTF-32 byte-order mark and was read "
                                     "as {encoding}, so its options are lost; save it as UTF-8 or "
                                     "UTF-16",
                                     {{u"encoding", readAs}}));
            break;
        case FileShape::markTwice:
            warnings.add(wholeFile,
                         messageText("the file begins with its byte-order mark twice and was read "
                                     "as {encoding}; the second mark is part of the first line, "
                                     "which is therefore no option",
                                     {{u"encoding", readAs}}));
            break;
        case FileShape::plain: break;
    }
    // Without hasText the missing options get no warning; a file with text but no option line
    // suggests that the user expected it to set something.
    if (file.hasText && file.optionLines == 0) {
        warnings.add(wholeFile,
                     messageText("no line of the file is an option, so every setting comes from "
                                 "the command line or its default"));
    }
    if (const std::optional<OpenQuote>& open = file.openQuote) {
        const std::u16string line = platform::visibleExcerpt(open->lineText);
        const OptionOrigin where{OptionOrigin::Kind::parameterFile, open->line};
        // Three texts instead of one with a number put in: with no line behind it the open quote
        // has swallowed nothing yet, and one line or several need different wording, which a
        // translation must be able to choose for itself.
        if (open->linesAfter == 0) {
            warnings.add(where,
                         messageText("the double quote in {line} is never closed; a line added "
                                     "after it would belong to this line",
                                     {{u"line", line}}));
        } else if (open->linesAfter == 1) {
            warnings.add(where,
                         messageText("the double quote in {line} is never closed, so the rest of "
                                     "the file (1 more line) belongs to this line and no "
                                     "option in it is read",
                                     {{u"line", line}}));
        } else {
            warnings.add(where,
                         messageText("the double quote in {line} is never closed, so the rest of "
                                     "the file ({count} more lines) belongs to this line and no "
                                     "option in it is read",
                                     {{u"line", line}, {u"count", decimalText(open->linesAfter)}}));
        }
    }
}

// Each check passes over a built-in value, which the user did not write, and quotes the value as
// given. Where the run puts a number in its place, that number comes from the parameters, so the
// warning tells what is really in effect.
void warnValues(Warnings& warnings, const ParseRecord& record, const Parameters& parameters) {
    using namespace value_names;
    if (const SettingSource& source = record.of(Setting::buttonType);
        source.origin.kind != OptionOrigin::Kind::builtIn &&
        !namesOneOf(source.value, {ok, okCancel, yesNo, yesNoCancel})) {
        warnings.addMistake(
            source.origin,
            messageText("{option} is no button set and is read as OK (the sets are OK, "
                        "OKCANCEL, YESNO and YESNOCANCEL)",
                        {{u"option", optionText(Setting::buttonType, source.value)}}));
    }
    // Compared character by character: "01" or a 2 with a blank behind it is no exact match and is
    // reported with the number that the run takes.
    if (const SettingSource& source = record.of(Setting::defaultButton);
        source.origin.kind != OptionOrigin::Kind::builtIn && source.value != u"1" &&
        source.value != u"2" && source.value != u"3") {
        warnings.addMistake(
            source.origin,
            messageText("{option} is read as {number} (the preselected button is 1, 2 "
                        "or 3)",
                        {{u"option", optionText(Setting::defaultButton, source.value)},
                         {u"number", preselectedButtonNumber(parameters)}}));
    }
    if (const SettingSource& source = record.of(Setting::icon);
        source.origin.kind != OptionOrigin::Kind::builtIn &&
        !namesOneOf(source.value, {question, information, warning, exclamation, error})) {
        warnings.addMistake(
            source.origin, messageText("{option} is no icon and is read as QUESTION (the icons are "
                                       "QUESTION, INFORMATION, WARNING, EXCLAMATION and ERROR)",
                                       {{u"option", optionText(Setting::icon, source.value)}}));
    }
    // A cut value is reported even when the part that was kept is all digits, since that part is
    // not what the user wrote.
    if (const SettingSource& source = record.of(Setting::timeout);
        source.origin.kind != OptionOrigin::Kind::builtIn &&
        (source.valueCut || !isPlainMilliseconds(source.value))) {
        warnings.addMistake(
            source.origin,
            messageText("{option} is read as {number} ms (a timeout is a plain number of "
                        "milliseconds, at most {largest})",
                        {{u"option", optionText(Setting::timeout, source.value)},
                         {u"number", decimalText(parameters.timeout)},
                         {u"largest", decimalText(platform::INFINITE)}}));
    }
}

void warnMissingPreselectedButton(Warnings& warnings, const ParseRecord& record,
                                  const Parameters& parameters) {
    // The button's number and the button set can each be valid and still not fit together, as with
    // button 3 in a box of two. That is why this check stands apart from warnValues and adds a
    // plain warning, not a mistake.
    if (preselectedButtonExists(parameters)) return;
    const SettingSource& source = record.of(Setting::defaultButton);
    warnings.add(source.origin,
                 messageText("{option} preselects a button that the {buttons} box does not "
                             "have: a timeout answers Cancel and starts nothing",
                             {{u"option", optionText(Setting::defaultButton, source.value)},
                              {u"buttons", buttonSetName(parameters)}}));
}

void warnCommands(Warnings& warnings, const ParseRecord& record, const Parameters& parameters) {
    for (const Setting setting : {Setting::command1, Setting::command2}) {
        const SettingSource& source = record.of(setting);
        const std::u16string_view command = record.valueAsRead(setting, parameters);
        // Without a bar find gives npos and substr takes the whole command: "a.txt|x" gives
        // "a.txt", "|x" an empty file and "a.txt" itself.
        const std::u16string_view file = command.substr(0, command.find(u'|'));
        if (!command.empty() && file.empty()) {
            warnings.add(source.origin,
                         messageText("{option} has no file before its |, so nothing starts",
                                     {{u"option", optionText(setting, command)}}));
        } else if (!file.empty() &&
                   commandLineQuotes.find(file.back()) != std::u16string_view::npos) {
            // Looks at the file's last character alone, and only after the test for an empty file,
            // since back needs one. The quote counts as part of the name, so the file would be
            // sought under a name that includes it.
            warnings.add(source.origin,
                         messageText("{option} names a file that ends in a quote, which is part "
                                     "of its name; write the file without quotes",
                                     {{u"option", optionText(setting, command)}}));
        }
        // The system takes a command's texts up to their first NUL.
        if (const size_t nul = command.find(u'\0'); nul != std::u16string_view::npos) {
            // Stands outside the choice above, so one command can get this warning besides one of
            // the other two. When the NUL comes first, the part that is kept is empty.
            const std::u16string kept = platform::visibleExcerpt(command.substr(0, nul));
            warnings.add(source.origin,
                         messageText("{option} holds a NUL character, where the command is cut: "
                                     "only {kept} is used",
                                     {{u"option", optionText(setting, command)}, {u"kept", kept}}));
        }
    }
}

// A carriage return that the reading left at a value's end (a line that ends
// in CR CR LF) is part of the value.
void warnLineEnds(Warnings& warnings, const ParseRecord& record, const Parameters& parameters) {
    for (const OptionEntry& option : optionTable) {
        const SettingSource& source = record.of(option.setting);
        const std::u16string_view value = record.valueAsRead(option.setting, parameters);
        // Built-in values are passed over, as no line was read for them. Every other option is
        // checked, whatever its type, since a stray carriage return at the end of a line can reach
        // any of them.
        if (source.origin.kind == OptionOrigin::Kind::builtIn || !value.ends_with(u'\r')) {
            continue;
        }
        warnings.add(source.origin,
                     messageText("{option} ends in a carriage return (^M), which is part of the "
                                 "value; end the line with a single line end",
                                 {{u"option", optionText(option, value)}}));
    }
}

}  // namespace

// Runs the checks one after another into one collection. Their order shows only among warnings
// about the same place, where the stable sort keeps it; otherwise the origin decides.
std::vector<Finding> optionFindings(const ParameterParser& parser,
                                    const TokenList* splitCommandLine,
                                    const std::vector<PlacedWarning>& more) {
    Warnings warnings(parser);
    const ParseRecord& record = parser.record;
    // A pointer that is not null tells that the run split the command line itself, which decides
    // how a corrected option has to be quoted.
    warnIgnoredTokens(warnings, record, splitCommandLine != nullptr);
    warnUnclosedQuote(warnings, splitCommandLine);
    warnParameterFile(warnings, record);
    warnValues(warnings, record, parser.parameters);
    warnMissingPreselectedButton(warnings, record, parser.parameters);
    warnCommands(warnings, record, parser.parameters);
    warnLineEnds(warnings, record, parser.parameters);
    for (const PlacedWarning& warning : more) {
        // true marks the caller's warnings as the ones that stop a run, so they lead the list. One
        // whose line an earlier check has already added is dropped, and the earlier one keeps its
        // lower rank.
        warnings.add(warning.origin, warning.message, warning.kind, true);
    }
    return warnings.inOrder();
}

// The same findings in the same order with their kinds left out, for callers that only show the
// lines.
std::vector<std::u16string> optionWarnings(const ParameterParser& parser,
                                           const TokenList* splitCommandLine,
                                           const std::vector<PlacedWarning>& more) {
    std::vector<std::u16string> lines;
    // The loop keeps the returned vector alive until it ends, so the texts can be moved out of it
    // instead of copied.
    for (Finding& finding : optionFindings(parser, splitCommandLine, more)) {
        lines.push_back(std::move(finding.line));
    }
    return lines;
}
