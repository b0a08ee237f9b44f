// SPDX-License-Identifier: MIT
// Where each setting of a run came from, and the tokens that named no option,
// as the parser recorded them while it applied the options.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "params/option_table.h"
#include "platform/common/text_decoding.h"

// Where an option was read.
struct OptionOrigin {
    enum class Kind { builtIn, commandLine, parameterFile };
    Kind kind = Kind::builtIn;
    int32_t line = 0;      // of the parameter file, counted from 1; 0: the whole file
    int32_t argument = 0;  // of the command line, counted from 1
};

// A value as read is kept up to this many characters: more than any report
// quotes of it, and than any name, number or file name that a warning reads
// in it, so that a huge text is not held twice.
constexpr size_t sourceValueKept = 65536;

struct SettingSource {
    SettingSource() = default;
    SettingSource(OptionOrigin origin, std::u16string_view value)
        : origin(origin),
          value(value.substr(0, sourceValueKept)),
          valueCut(value.size() > sourceValueKept) {}

    OptionOrigin origin;   // builtIn: the setting keeps its default
    std::u16string value;  // as read, unquoted, before any conversion; cut
    bool valueCut = false;
};

// A token that named no option, or a line of the parameter file that has the
// form of an option or would be one with a slip mended; cut to `ignoredTokenKept` characters, which
// is more than any report quotes of it.
struct IgnoredToken {
    OptionOrigin origin;
    std::u16string token;
};
constexpr size_t ignoredTokenKept = 256;
// At most this many ignored tokens are kept; the others are only counted.
constexpr size_t ignoredTokensKept = 100;

// What a parameter file's text shows of an encoding that loses its options.
enum class FileShape {
    plain,
    utf16WithoutMark,  // a NUL in every other character: UTF-16 read as UTF-8
    utf32Mark,         // the text begins as a UTF-32 byte-order mark reads
    markTwice,         // the text begins with a byte-order mark of its own
};

// A double quote in the parameter file that no later one closes: every line
// after it belongs to its line's token.
struct OpenQuote {
    int32_t line = 0;         // the line that holds the quote
    std::u16string lineText;  // that line, cut to `ignoredTokenKept` characters
    size_t linesAfter = 0;    // lines after it with more than blanks in them
};

// A line of the parameter file for a setting that an earlier line gave: the
// first line wins, so it is ignored.
struct RepeatedLine {
    Setting setting;
    int32_t line = 0;
    int32_t firstLine = 0;  // the line that gave the setting
};

// The first line that holds bytes which are not UTF-8 (read as U+FFFD).
struct BadBytesLine {
    int32_t line = 0;
    std::u16string lineText;  // as read, cut to `ignoredTokenKept` characters
    platform::BadBytes bytes;
};

struct ParameterFileFacts {
    platform::TextEncoding readAs = platform::TextEncoding::utf8;
    FileShape shape = FileShape::plain;
    bool hasText = false;    // a line with more than blanks
    size_t optionLines = 0;  // lines that name an option
    std::optional<OpenQuote> openQuote;
    // The first `ignoredTokensKept` of them; the others are only counted.
    std::vector<RepeatedLine> repeatedLines;
    size_t repeatedLinesLeftOut = 0;
    std::optional<BadBytesLine> badBytes;
};

struct ParseRecord {
    std::array<SettingSource, settingCount> sources{};
    std::vector<IgnoredToken> ignoredTokens;
    size_t ignoredTokensLeftOut = 0;
    // The texts of the parameter-file messages, in the order they were shown.
    std::vector<std::u16string> errorMessages;
    ParameterFileFacts file;  // when it was read
    // Why the parameter file could not be read, in the user's language.
    std::u16string fileFailure;
    // The file was named by a drive's working folder (C:x.txt), so never read.
    bool fileNamedByWorkingFolder = false;

    const SettingSource& of(Setting setting) const { return sources[static_cast<size_t>(setting)]; }

    // A setting's value as read, whole: the setting itself where it holds
    // the text as read, else what is kept above.
    std::u16string_view valueAsRead(Setting setting, const Parameters& parameters) const {
        const SettingSource& source = of(setting);
        const std::u16string Parameters::*text = optionOf(setting).asRead;
        if (!text || source.origin.kind == OptionOrigin::Kind::builtIn) return source.value;
        return parameters.*text;
    }
};
