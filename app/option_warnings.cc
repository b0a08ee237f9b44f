#include "app/option_warnings.h"

#include <algorithm>
#include <array>

#include "app/message_text.h"
#include "app/prompt_buttons.h"
#include "params/option_grammar.h"
#include "platform/utf8.h"
#include "platform/visible_text.h"

namespace {

constexpr std::u16string_view commandLineQuotes = u"\"'";

bool isPlainMilliseconds(std::u16string_view value) {
    if (value.empty()) return false;
    if (!std::all_of(value.begin(), value.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        return false;
    }
    const size_t digits = value.size() - std::min(value.find_first_not_of(u'0'), value.size());
    constexpr std::u16string_view largest = u"4294967295";
    return digits < largest.size() ||
           (digits == largest.size() && value.substr(value.size() - digits) <= largest);
}

bool namesOneOf(std::u16string_view value, std::initializer_list<std::u16string_view> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::u16string_view name) { return equalsNoCase(value, name); });
}

class Warnings {
public:
    explicit Warnings(const ParameterParser& parser) : parser(parser) {}

    void add(const OptionOrigin& origin, std::u16string message) {
        std::u16string line = whereRead(parser, origin) + u": " + message;
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
            lines.push_back(std::move(line));
        }
    }

    const ParameterParser& parser;
    std::vector<std::u16string> lines;
};

void warnIgnoredTokens(Warnings& warnings, const ParseRecord& record) {
    for (const IgnoredToken& ignored : record.ignoredTokens) {
        const std::u16string token = platform::visibleExcerpt(ignored.token);
        if (ignored.origin.kind == OptionOrigin::Kind::commandLine) {
            warnings.add(ignored.origin,
                         messageText("\"{token}\" is no option and is ignored; an option is "
                                     "written -name=value",
                                     {{u"token", token}}));
        } else {
            warnings.add(ignored.origin,
                         messageText("{line} names no option and is ignored", {{u"line", token}}));
        }
    }
    if (record.ignoredTokensLeftOut > 0) {
        const std::u16string count =
            platform::decodeUtf8(std::to_string(record.ignoredTokensLeftOut));
        warnings.lines.push_back(messageText(
            "{count} more arguments and lines that name no option are ignored and not listed",
            {{u"count", count}}));
    }
}

void warnUnclosedQuote(Warnings& warnings, const TokenList* splitCommandLine) {
    if (!splitCommandLine || splitCommandLine->empty()) return;
    const std::u16string& last = splitCommandLine->back();
    const size_t quote = unclosedQuote(last, commandLineQuotes);
    if (quote == std::u16string::npos) return;
    warnings.add({OptionOrigin::Kind::commandLine},
                 messageText("the quote {quote} in {token} is never closed, so all the rest of "
                             "the command line belongs to this option",
                             {{u"quote", std::u16string(1, last[quote])},
                              {u"token", platform::visibleExcerpt(last)}}));
}

void warnValues(Warnings& warnings, const ParseRecord& record, const Parameters& parameters) {
    using namespace value_names;
    if (const SettingSource& source = record.of(Setting::buttonType);
        source.origin.kind != OptionOrigin::Kind::builtIn &&
        !namesOneOf(source.value, {ok, okCancel, yesNo, yesNoCancel})) {
        warnings.add(source.origin,
                     messageText("-buttonType={value} is no button set and is read as OK (the "
                                 "sets are OK, OKCANCEL, YESNO and YESNOCANCEL)",
                                 {{u"value", platform::visibleExcerpt(source.value)}}));
    }
    if (const SettingSource& source = record.of(Setting::defaultButton);
        source.origin.kind != OptionOrigin::Kind::builtIn && source.value != u"1" &&
        source.value != u"2" && source.value != u"3") {
        warnings.add(source.origin,
                     messageText("-defaultButton={value} is read as {number} (the preselected "
                                 "button is 1, 2 or 3)",
                                 {{u"value", platform::visibleExcerpt(source.value)},
                                  {u"number", preselectedButtonNumber(parameters)}}));
    }
    if (const SettingSource& source = record.of(Setting::icon);
        source.origin.kind != OptionOrigin::Kind::builtIn &&
        !namesOneOf(source.value, {question, information, warning, exclamation, error})) {
        warnings.add(source.origin,
                     messageText("-icon={value} is no icon and is read as QUESTION (the icons are "
                                 "QUESTION, INFORMATION, WARNING, EXCLAMATION and ERROR)",
                                 {{u"value", platform::visibleExcerpt(source.value)}}));
    }
    if (const SettingSource& source = record.of(Setting::timeout);
        source.origin.kind != OptionOrigin::Kind::builtIn && !isPlainMilliseconds(source.value)) {
        warnings.add(
            source.origin,
            messageText("-timeout={value} is read as {number} ms (a timeout is a plain number of "
                        "milliseconds, at most 4294967295)",
                        {{u"value", platform::visibleExcerpt(source.value)},
                         {u"number", platform::decodeUtf8(std::to_string(parameters.timeout))}}));
    }
}

void warnMissingPreselectedButton(Warnings& warnings, const ParseRecord& record,
                                  const Parameters& parameters) {
    if (preselectedButtonExists(parameters)) return;
    const SettingSource& source = record.of(Setting::defaultButton);
    warnings.add(source.origin,
                 messageText("-defaultButton={value} preselects a button that the {buttons} box "
                             "does not have: a timeout answers Cancel and starts nothing",
                             {{u"value", platform::visibleExcerpt(source.value)},
                              {u"buttons", buttonSetName(parameters)}}));
}

void warnQuotedFiles(Warnings& warnings, const ParseRecord& record) {
    for (const Setting setting : {Setting::command1, Setting::command2}) {
        const SettingSource& source = record.of(setting);
        const std::u16string_view command = source.value;
        const std::u16string_view file = command.substr(0, command.find(u'|'));
        if (file.empty() || commandLineQuotes.find(file.back()) == std::u16string_view::npos) {
            continue;
        }
        warnings.add(source.origin,
                     messageText("{option}{value} names a file that ends in a quote, which is "
                                 "part of its name; write the file without quotes",
                                 {{u"option", optionNameOf(setting)},
                                  {u"value", platform::visibleExcerpt(command)}}));
    }
}

}  // namespace

std::u16string whereRead(const ParameterParser& parser, const OptionOrigin& origin) {
    if (origin.kind == OptionOrigin::Kind::parameterFile) {
        return platform::visibleText(parser.parameters.paramFile, false) + u":" + platform::decodeUtf8(std::to_string(origin.line));
    }
    return messageText("command line");
}

std::vector<std::u16string> optionWarnings(const ParameterParser& parser,
                                           const TokenList* splitCommandLine) {
    Warnings warnings(parser);
    const ParseRecord& record = parser.record;
    warnIgnoredTokens(warnings, record);
    warnUnclosedQuote(warnings, splitCommandLine);
    warnValues(warnings, record, parser.parameters);
    warnMissingPreselectedButton(warnings, record, parser.parameters);
    warnQuotedFiles(warnings, record);
    return std::move(warnings.lines);
}
