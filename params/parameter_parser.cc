#include "params/parameter_parser.h"

#include <algorithm>
#include <new>

#include "app/message_reporter.h"
#include "params/option_grammar.h"
#include "platform/module.h"
#include "platform/text_file.h"

namespace {

constexpr std::u16string_view paramFileSuffix = u"Param.txt";
constexpr std::u16string_view readFailedPrefix = u"パラメータファイル(";
constexpr std::u16string_view readFailedSuffix = u")からのデータ読み込みに失敗しました";
constexpr std::u16string_view parseFailedSuffix = u")の解析に失敗しました";

// Rooted at the separator, or, where paths are split at backslashes, at a
// drive letter.
bool isAbsolutePath(std::u16string_view path) {
    if (path.empty()) return false;
    if (path.front() == platform::pathSeparator) return true;
    return platform::pathSeparator == u'\\' && path.size() >= 2 && path[1] == u':';
}

std::u16string failureMessage(std::u16string_view path, std::u16string_view suffix) {
    std::u16string message(readFailedPrefix);
    message += path;
    message += suffix;
    return message;
}

}  // namespace

std::u16string resolveParameterFilePath(std::u16string_view programPath,
                                        std::u16string_view value) {
    // Without the program's own path there is no folder beside it, and the
    // working folder is never taken in its place.
    if (programPath.empty() && !isAbsolutePath(value)) return {};
    const size_t separator = programPath.rfind(platform::pathSeparator);
    if (value.empty()) {
        const size_t nameStart = separator == std::u16string_view::npos ? 0 : separator + 1;
        const size_t dot = programPath.rfind(u'.');
        const size_t stemEnd =
            dot != std::u16string_view::npos && dot >= nameStart ? dot : programPath.size();
        std::u16string path(programPath.substr(0, stemEnd));
        path += paramFileSuffix;
        return path;
    }
    if (isAbsolutePath(value)) return std::u16string(value);
    std::u16string path(programPath.substr(0, separator));
    path += platform::pathSeparator;
    path += value;
    return path;
}

std::u16string programFileName(std::u16string_view path) {
    const TokenList parts =
        splitTokens(path, std::u16string_view(&platform::pathSeparator, 1), u"\"");
    return parts.empty() ? std::u16string() : parts.back();
}

bool ParameterParser::applyToken(std::u16string_view token, bool overrideGiven) {
    Parameters& p = parameters;
    std::u16string value;
    auto store = [&](Setting setting, auto& stored, bool& given, auto convert) {
        if (!overrideGiven && given) return;
        stored = convert(value);
        given = true;
        record.sources[static_cast<size_t>(setting)] = {origin, value};
    };
    auto asText = [](const std::u16string& v) { return v; };
    using namespace option_names;
    // Every option name begins with '-', which has no letter case: any other
    // token, such as each comment line of a large file, is spared the ten
    // case-blind comparisons, which are slow on some systems.
    if (!token.starts_with(u'-')) {
        recordIgnoredToken(token);
    } else if (matchOption(token, buttonType, value)) {
        store(Setting::buttonType, p.buttonType, p.buttonTypeGiven, parseButtonType);
    } else if (matchOption(token, defaultButton, value)) {
        store(Setting::defaultButton, p.defaultButton, p.defaultButtonGiven, parseDefaultButton);
    } else if (matchOption(token, icon, value)) {
        store(Setting::icon, p.icon, p.iconGiven, parseIcon);
    } else if (matchOption(token, text, value)) {
        store(Setting::text, p.text, p.textGiven, asText);
    } else if (matchOption(token, newline, value)) {
        store(Setting::newline, p.newline, p.newlineGiven, asText);
    } else if (matchOption(token, caption, value)) {
        store(Setting::caption, p.caption, p.captionGiven, asText);
    } else if (matchOption(token, timeout, value)) {
        store(Setting::timeout, p.timeout, p.timeoutGiven, parseDecimal);
    } else if (matchOption(token, command1, value)) {
        store(Setting::command1, p.command1, p.command1Given, asText);
    } else if (matchOption(token, command2, value)) {
        store(Setting::command2, p.command2, p.command2Given, asText);
    } else if (matchOption(token, paramFile, value)) {
        // Only the command line chooses the file; an empty value keeps the default.
        if (overrideGiven && !value.empty()) {
            p.paramFile = resolveParameterFilePath(programPath, value);
            record.sources[static_cast<size_t>(Setting::paramFile)] = {origin, value};
        }
    } else {
        recordIgnoredToken(token);
    }
    return true;
}

void ParameterParser::recordIgnoredToken(std::u16string_view token) {
    // A line of the file that is no option is a comment, unless it has an
    // option's form.
    if (origin.kind == OptionOrigin::Kind::parameterFile && !looksLikeOption(token)) return;
    if (record.ignoredTokens.size() == ignoredTokensKept) {
        ++record.ignoredTokensLeftOut;
        return;
    }
    record.ignoredTokens.push_back({origin, std::u16string(token.substr(0, ignoredTokenKept))});
}

bool ParameterParser::parseParameters(std::u16string_view path, const TokenList& tokens) {
    programPath = path;
    parameters.paramFile = resolveParameterFilePath(programPath, u"");
    origin = {OptionOrigin::Kind::commandLine};
    for (const std::u16string& token : tokens) applyToken(token, true);
    if (!loadParameterFile()) {
        reportParameterError(failureMessage(parameters.paramFile, parseFailedSuffix));
        return false;
    }
    return true;
}

bool ParameterParser::loadParameterFile() {
    platform::FileRead read;
    try {
        std::u16string fileText;
        read = platform::readTextFile(parameters.paramFile, 1, 0, fileText);
        if (read) {
            // Each token is a view into the text: its line is one more than
            // the line feeds before it.
            const char16_t* counted = fileText.data();
            int32_t line = 1;
            forEachToken(fileText, u"\n", u"\"", [&](std::u16string_view token) {
                line += static_cast<int32_t>(std::count(counted, token.data(), u'\n'));
                counted = token.data();
                origin = {OptionOrigin::Kind::parameterFile, line};
                applyToken(token, false);
            });
        }
    } catch (const std::bad_alloc&) {
        read = platform::readOutOfMemory();  // a value larger than the memory that is left
    }
    if (read) return true;
    record.fileFailure = std::move(read.failure);
    reportParameterError(failureMessage(parameters.paramFile, readFailedSuffix));
    return false;
}

void ParameterParser::reportParameterError(const std::u16string& message) {
    record.errorMessages.push_back(message);
    MessageReporter reporter(nullptr, reportsErrors);
    reporter.show(message, programFileName(programPath), platform::MB_OK);
}
