// SPDX-License-Identifier: MIT
#include "params/parameter_parser.h"

#include <algorithm>
#include <new>
#include <optional>

#include "params/option_grammar.h"
#include "params/option_table.h"
#include "platform/common/text_file.h"
#include "platform/common/utf8.h"
#include "platform/module.h"
#include "platform/trusted_file.h"

namespace {

constexpr std::u16string_view paramFileSuffix = u"Param.txt";
constexpr std::u16string_view readFailedPrefix = u"パラメータファイル(";
constexpr std::u16string_view readFailedSuffix = u")からのデータ読み込みに失敗しました";
constexpr std::u16string_view parseFailedSuffix = u")の解析に失敗しました";
// The parameter file is cut into lines at line feeds, with double quotes.
constexpr std::u16string_view parameterFileQuotes = u"\"";

bool isAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Rooted at the separator (a server's share too), or, where paths are split
// at backslashes, at a drive letter and its backslash: C:\x.txt.
bool isAbsolutePath(std::u16string_view path) {
    if (path.empty()) return false;
    if (path.front() == platform::pathSeparator) return true;
    return platform::pathSeparator == u'\\' && path.size() >= 3 && isAsciiLetter(path[0]) &&
           path[1] == u':' && path[2] == u'\\';
}

}  // namespace

bool namesWorkingFolderFile(std::u16string_view path) {
    return platform::pathSeparator == u'\\' && path.size() >= 2 && path[1] == u':' &&
           !isAbsolutePath(path);
}

namespace {

std::u16string failureMessage(std::u16string_view path, std::u16string_view suffix) {
    std::u16string message(readFailedPrefix);
    message += path;
    message += suffix;
    return message;
}

// How much of the start of a text its shape looks at.
constexpr size_t shapeLength = 512;

// The shape of a text whose bytes were read as `readAs`: only the start of the
// text is looked at.
FileShape fileShape(std::u16string_view text, platform::TextEncoding readAs) {
    constexpr char16_t byteOrderMark = 0xFEFF;
    if (text.starts_with(byteOrderMark)) return FileShape::markTwice;
    // FF FE 00 00 reads as UTF-16's mark and a NUL; 00 00 FE FF as UTF-8.
    constexpr std::u16string_view utf32BigEndianAsUtf8(u"\0\0\uFFFD\uFFFD", 4);
    if ((readAs == platform::TextEncoding::utf16le && text.starts_with(u'\0')) ||
        (readAs == platform::TextEncoding::utf8 && text.starts_with(utf32BigEndianAsUtf8))) {
        return FileShape::utf32Mark;
    }
    if (readAs != platform::TextEncoding::utf8) return FileShape::plain;
    const std::u16string_view start = text.substr(0, shapeLength);
    size_t nulsAt[2] = {0, 0};
    for (size_t i = 0; i < start.size(); ++i) nulsAt[i % 2] += start[i] == u'\0' ? 1 : 0;
    const size_t pairs = start.size() / 2;
    const bool nulInEveryOther =
        pairs >= 2 && (nulsAt[0] * 4 >= pairs * 3 || nulsAt[1] * 4 >= pairs * 3);
    return nulInEveryOther ? FileShape::utf16WithoutMark : FileShape::plain;
}

// What the file's lines show as they are read: whether one holds more than
// blanks, and the double quote that no later one closes. With one quote
// character the quotes pair in their order (a stretch runs to the next
// quote), so the quote left open is the last one of an odd count, wherever
// the lines that hold it are cut; only the start of the current line is
// kept.
class LineFacts {
public:
    void feed(std::u16string_view piece) {
        for (;;) {
            const size_t stop = piece.find_first_of(u"\n\"");
            take(piece.substr(0, stop));
            if (stop == std::u16string_view::npos) return;
            if (piece[stop] == u'\n') {
                endLine();
                ++line_;
            } else {
                take(piece.substr(stop, 1));
                if (open_) {
                    open_.reset();
                } else {
                    open_ = OpenQuote{line_, {}, 0};
                }
            }
            piece.remove_prefix(stop + 1);
        }
    }

    void finish() { endLine(); }

    bool hasText() const { return hasText_; }
    const std::optional<OpenQuote>& openQuote() const { return open_; }

private:
    void take(std::u16string_view run) {
        if (!lineHasText_ && run.find_first_not_of(u" \t\r") != std::u16string_view::npos) {
            lineHasText_ = true;
        }
        lineStart_ += run.substr(0, ignoredTokenKept - lineStart_.size());
    }

    void endLine() {
        hasText_ = hasText_ || lineHasText_;
        if (open_ && open_->line == line_) {
            open_->lineText = lineStart_;
        } else if (open_ && lineHasText_) {
            ++open_->linesAfter;
        }
        lineStart_.clear();
        lineHasText_ = false;
    }

    int32_t line_ = 1;
    std::u16string lineStart_;  // up to `ignoredTokenKept` units
    bool lineHasText_ = false;
    bool hasText_ = false;
    std::optional<OpenQuote> open_;
};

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
    // A drive without its backslash names a file by the working folder
    // there; kept as written, it is never read.
    if (isAbsolutePath(value) || namesWorkingFolderFile(value)) return std::u16string(value);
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

void option_reading::parameterFile(Parameters& parameters, OptionValue& value,
                                   std::u16string_view programPath) {
    parameters.paramFile = resolveParameterFilePath(programPath, value.view());
}

bool ParameterParser::applyToken(std::u16string_view token, bool overrideGiven) {
    applyOption(token, nullptr, overrideGiven);
    return true;
}

void ParameterParser::applyOption(std::u16string_view text, std::u16string* token,
                                  bool overrideGiven) {
    std::u16string_view value;
    const OptionEntry* option = matchingOption(text, value);
    if (!option) {
        recordIgnoredToken(text);
        return;
    }
    const bool fromFile = origin.kind == OptionOrigin::Kind::parameterFile;
    if (fromFile) ++record.file.optionLines;
    if (option->given) {
        if (!overrideGiven && parameters.*option->given) {
            if (fromFile) recordRepeatedLine(option->setting);
            return;
        }
    } else if (!overrideGiven) {
        // Only the command line chooses the file; a line of the file that
        // tries is told of.
        if (fromFile) recordIgnoredToken(text);
        return;
    }
    // Recorded first: reading a text may take the token over. An empty
    // parameter file's value chooses the default file again.
    const bool defaultFile = !option->given && value.empty();
    record.sources[static_cast<size_t>(option->setting)] =
        defaultFile ? SettingSource() : SettingSource(origin, value);
    OptionValue read(value, token);
    option->read(parameters, read, programPath);
    if (option->given) parameters.*option->given = true;
}

void ParameterParser::recordIgnoredToken(std::u16string_view token) {
    // A line of the file that is no option is a comment, unless it has an
    // option's form or would be one with a slip mended.
    if (origin.kind == OptionOrigin::Kind::parameterFile && !looksLikeOption(token) &&
        !misreadOption(token)) {
        return;
    }
    if (record.ignoredTokens.size() == ignoredTokensKept) {
        ++record.ignoredTokensLeftOut;
        return;
    }
    record.ignoredTokens.push_back({origin, std::u16string(token.substr(0, ignoredTokenKept))});
}

void ParameterParser::recordRepeatedLine(Setting setting) {
    const OptionOrigin& first = record.of(setting).origin;
    if (first.kind != OptionOrigin::Kind::parameterFile) return;  // the command line's
    std::vector<RepeatedLine>& repeated = record.file.repeatedLines;
    if (repeated.size() == ignoredTokensKept) {
        ++record.file.repeatedLinesLeftOut;
        return;
    }
    repeated.push_back({setting, origin.line, first.line});
}

bool ParameterParser::parseParameters(std::u16string_view path, const TokenList& tokens) {
    programPath = path;
    parameters.paramFile = resolveParameterFilePath(programPath, u"");
    int32_t argument = 0;
    for (const std::u16string& token : tokens) {
        origin = {OptionOrigin::Kind::commandLine, 0, ++argument};
        applyToken(token, true);
    }
    const SettingSource& named = record.of(Setting::paramFile);
    const bool fileNamed = named.origin.kind != OptionOrigin::Kind::builtIn && !named.value.empty();
    if (!readsDefaultFile && !fileNamed) return true;
    if (!loadParameterFile()) {
        reportParameterError(failureMessage(parameters.paramFile, parseFailedSuffix));
        return false;
    }
    return true;
}

bool ParameterParser::loadParameterFile() {
    platform::FileRead read;
    try {
        if (namesWorkingFolderFile(parameters.paramFile)) {
            record.fileNamedByWorkingFolder = true;
            read = platform::readFailed({});
        } else {
            // A file that fails part-way, or is refused, gives none of its
            // lines: what the command line gave stands (its values are
            // small, as a command line is).
            const Parameters givenBefore = parameters;
            const ParseRecord recordedBefore = record;
            try {
                read = applyParameterFile();
            } catch (const std::bad_alloc&) {
                read = platform::readOutOfMemory();  // a line larger than the memory left
            }
            if (!read) {
                parameters = givenBefore;
                record = recordedBefore;
            }
        }
    } catch (const std::bad_alloc&) {
        read = platform::readOutOfMemory();
    }
    if (read) return true;
    record.fileFailure = std::move(read.failure);
    reportParameterError(failureMessage(parameters.paramFile, readFailedSuffix));
    return false;
}

platform::FileRead ParameterParser::applyParameterFile() {
    ParameterFileFacts& facts = record.file;
    std::u16string start;  // of the text, for its shape
    platform::BadBytes badBytes;
    LineFacts lineFacts;
    // Each line is applied as soon as it has been read, so that the file's
    // text is never held whole, and a line gathered from several pieces of
    // it gives its storage to its value. A line whose value is not taken
    // (no option, or one already given) is kept only as far as a warning
    // quotes it.
    TokenStream lines(
        u"\n", parameterFileQuotes,
        [&](StreamedToken& token) {
            const auto line = static_cast<int32_t>(token.delimitersBefore + 1);
            // Bytes that are not UTF-8 are read as U+FFFD: once the reader
            // has met such bytes, the first line that holds them as read is
            // theirs.
            if (badBytes.seen && !facts.badBytes &&
                token.text.find(platform::replacementCharacter) != std::u16string_view::npos &&
                token.text.find(badBytes.asRead()) != std::u16string_view::npos) {
                facts.badBytes = BadBytesLine{
                    line, std::u16string(token.text.substr(0, ignoredTokenKept)), badBytes};
            }
            origin = {OptionOrigin::Kind::parameterFile, line};
            applyOption(token.text, token.cut ? nullptr : token.gathered, false);
        },
        [&](std::u16string_view lineStart) {
            std::u16string_view value;
            const OptionEntry* option = matchingOption(lineStart, value);
            return option && option->given && !(parameters.*option->given);
        },
        ignoredTokenKept);
    platform::FileRead read = platform::readParameterFile(
        parameters.paramFile,
        [&](std::u16string_view piece, size_t unitsAfter) {
            if (start.size() < shapeLength) start += piece.substr(0, shapeLength - start.size());
            lineFacts.feed(piece);
            lines.feed(piece, unitsAfter);
            return true;
        },
        &facts.readAs, &badBytes);
    if (!read) return read;
    lines.finish();
    lineFacts.finish();
    facts.hasText = lineFacts.hasText();
    facts.openQuote = lineFacts.openQuote();
    facts.shape = fileShape(start, facts.readAs);
    return read;
}

void ParameterParser::reportParameterError(const std::u16string& message) {
    record.errorMessages.push_back(message);
}
