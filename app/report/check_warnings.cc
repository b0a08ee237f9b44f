// SPDX-License-Identifier: MIT
#include "app/report/check_warnings.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "app/report/message_text.h"
#include "params/option_grammar.h"
#include "params/option_table.h"
#include "platform/common/shell_expansion.h"
#include "platform/common/visible_text.h"

namespace {

void warnRepeatedLines(std::vector<PlacedWarning>& warnings, const ParameterFileFacts& file) {
    for (const RepeatedLine& repeated : file.repeatedLines) {
        warnings.push_back(
            {{OptionOrigin::Kind::parameterFile, repeated.line},
             messageText("{option} is given again and ignored: line {first} gave it, and the "
                         "first line for a setting wins",
                         {{u"option", optionOf(repeated.setting).name},
                          {u"first", decimalText(static_cast<uint64_t>(repeated.firstLine))}})});
    }
    if (file.repeatedLinesLeftOut > 0) {
        warnings.push_back({{OptionOrigin::Kind::parameterFile, 0},
                            messageText("{count} more lines give a setting again and are ignored",
                                        {{u"count", decimalText(file.repeatedLinesLeftOut)}})});
    }
}

// The bytes as a hex dump shows those that are not ASCII: caf\xE9.
std::u16string escapedBytes(std::string_view bytes) {
    std::u16string shown;
    for (const char c : bytes) {
        // A plain char may be signed, and 0xE9 would then be negative: the shift below would give
        // a negative index into the digits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += static_cast<char16_t>(byte);
        } else {
            constexpr char16_t digits[] = u"0123456789ABCDEF";
            shown += u"\\x";
            // The high half comes first: 0xE9 >> 4 is 14, the digit E, and 0xE9 & 0xF is 9, which
            // together give \xE9.
            shown += digits[byte >> 4];
            shown += digits[byte & 0xF];
        }
    }
    return shown;
}

// The bytes as Latin-1 reads them: each byte the character of its number.
std::u16string latin1Text(std::string_view bytes) {
    std::u16string text;
    // Latin-1 numbers its characters as Unicode does from 0 to 255, so widening the byte is the
    // whole conversion: 0xE9 becomes U+00E9. The step through unsigned char keeps bytes from 0x80
    // up from turning into 0xFFxx.
    for (const char c : bytes) text += static_cast<char16_t>(static_cast<unsigned char>(c));
    return platform::visibleText(text, false);
}

void warnBadBytes(std::vector<PlacedWarning>& warnings, const ParameterFileFacts& file) {
    if (!file.badBytes) return;
    const BadBytesLine& bad = *file.badBytes;
    // A view, so that the trimming below leaves the recorded bytes alone. The carriage returns of
    // the line's end are no part of the problem and would otherwise show as \x0D after the bytes
    // in question.
    std::string_view around = bad.bytes.around;
    while (around.ends_with('\r')) around.remove_suffix(1);
    warnings.push_back(
        {{OptionOrigin::Kind::parameterFile, bad.line},
         messageText("{line} holds bytes that are not UTF-8 ({bytes}), each read as U+FFFD; in "
                     "Latin-1 they would read {latin1}. Save the file as UTF-8, or convert it: "
                     "iconv -f latin1 -t utf-8 (name the encoding it was written in after -f)",
                     {{u"line", platform::visibleExcerpt(bad.lineText)},
                      {u"bytes", escapedBytes(around)},
                      {u"latin1", latin1Text(around)}})});
}

// Characters that only look like a Latin letter: the Kelvin sign, Greek and
// Cyrillic capitals and small letters, and the fullwidth forms.
char16_t letterLookedLike(char16_t c) {
    // Paired by shape, not by sound: the Cyrillic U+0420 is spoken as R but stands here for P, and
    // U+0421 for C. Lower case has its own pairs, since a small letter may look Latin where its
    // capital does not.
    static constexpr std::pair<char16_t, char16_t> alike[] = {
        {u'\u0391', u'A'}, {u'\u0392', u'B'}, {u'\u0395', u'E'}, {u'\u0396', u'Z'},
        {u'\u0397', u'H'}, {u'\u0399', u'I'}, {u'\u039A', u'K'}, {u'\u039C', u'M'},
        {u'\u039D', u'N'}, {u'\u039F', u'O'}, {u'\u03A1', u'P'}, {u'\u03A4', u'T'},
        {u'\u03A5', u'Y'}, {u'\u03A7', u'X'}, {u'\u03BF', u'o'}, {u'\u0405', u'S'},
        {u'\u0406', u'I'}, {u'\u0410', u'A'}, {u'\u0412', u'B'}, {u'\u0415', u'E'},
        {u'\u041A', u'K'}, {u'\u041C', u'M'}, {u'\u041D', u'H'}, {u'\u041E', u'O'},
        {u'\u0420', u'P'}, {u'\u0421', u'C'}, {u'\u0422', u'T'}, {u'\u0425', u'X'},
        {u'\u0430', u'a'}, {u'\u0435', u'e'}, {u'\u043E', u'o'}, {u'\u0440', u'p'},
        {u'\u0441', u'c'}, {u'\u0443', u'y'}, {u'\u0445', u'x'}, {u'\u0455', u's'},
        {u'\u0456', u'i'}, {u'\u212A', u'K'},
    };
    // The fullwidth letters lie in alphabetical order without gaps, so the distance from the first
    // one carries over: U+FF23 is 2 behind U+FF21 and gives C.
    if (c >= u'\uFF21' && c <= u'\uFF3A') return static_cast<char16_t>(u'A' + (c - u'\uFF21'));
    if (c >= u'\uFF41' && c <= u'\uFF5A') return static_cast<char16_t>(u'a' + (c - u'\uFF41'));
    for (const auto& [character, letter] : alike) {
        if (character == c) return letter;
    }
    // 0 means that the character looks like no letter; no pair in the table has it as its letter,
    // so callers can test for it.
    return 0;
}

struct LookAlike {
    char16_t character;
    char16_t letter;
    std::u16string_view name;  // that the value names with the letters in their place
};

// Puts the Latin letter in place of every look-alike and then compares the result with the names.
// A value that holds a look-alike but still matches none gives nothing here; warnValues is what
// reports it as an unknown name.
std::optional<LookAlike> lookAlikeIn(std::u16string_view value,
                                     std::span<const std::u16string_view> names) {
    std::u16string letters(value);
    std::optional<LookAlike> first;
    for (char16_t& c : letters) {
        const char16_t letter = letterLookedLike(c);
        if (letter == 0) continue;
        // Only the first look-alike is kept for the warning, but all are replaced: with both
        // letters of OK taken from Cyrillic, mending just the first would still match no name.
        if (!first) first = LookAlike{c, letter, {}};
        c = letter;
    }
    // Without a look-alike there is nothing to explain, so a value that is written correctly ends
    // here, before any name is compared.
    if (!first) return std::nullopt;
    for (const std::u16string_view name : names) {
        if (!equalsNoCase(letters, name)) continue;
        first->name = name;
        return first;
    }
    return std::nullopt;
}

void warnLookAlikes(std::vector<PlacedWarning>& warnings, const ParseRecord& record) {
    using namespace value_names;
    // Static, so that the spans in the table below refer to arrays that outlast it.
    static constexpr std::u16string_view buttonSets[] = {ok, okCancel, yesNo, yesNoCancel};
    static constexpr std::u16string_view icons[] = {exclamation, warning, information, question,
                                                    error};
    const std::pair<Setting, std::span<const std::u16string_view>> named[] = {
        {Setting::buttonType, buttonSets},
        {Setting::icon, icons},
    };
    for (const auto& [setting, names] : named) {
        const SettingSource& source = record.of(setting);
        if (source.origin.kind == OptionOrigin::Kind::builtIn) continue;
        const std::optional<LookAlike> alike = lookAlikeIn(source.value, names);
        if (!alike) continue;
        // The warning quotes the value as it was given, look-alike included, and adds the code
        // point, since the two letters cannot be told apart on the screen.
        warnings.push_back(
            {source.origin,
             messageText("{option} holds {character} ({code}), a character that only looks like "
                         "the letter {letter}, so it names nothing; written with {letter}, it "
                         "is {name}",
                         {{u"option", std::u16string(optionOf(setting).name) +
                                          platform::visibleExcerpt(source.value)},
                          {u"character", std::u16string(1, alike->character)},
                          {u"code", platform::codePointText(alike->character)},
                          {u"letter", std::u16string(1, alike->letter)},
                          {u"name", alike->name}})});
    }
}

void warnUnexpandedParameterFile(std::vector<PlacedWarning>& warnings,
                                 const ParameterParser& parser) {
    // The test looks at the value as it was given, while the warning also shows
    // parameters.paramFile, the path that the value led to.
    const SettingSource& source = parser.record.of(Setting::paramFile);
    if (source.origin.kind == OptionOrigin::Kind::builtIn ||
        !platform::holdsShellExpansion(std::u16string_view(source.value))) {
        return;
    }
    warnings.push_back(
        {source.origin,
         messageText("{option} is read as {file}: nothing expands ~ or $NAME in it, and a name "
                     "that is no whole path is in the program's folder; write the path in full",
                     {{u"option", std::u16string(optionOf(Setting::paramFile).name) +
                                      platform::visibleExcerpt(source.value)},
                      {u"file", platform::visibleText(parser.parameters.paramFile, false)}})});
}

}  // namespace

// The parameter file's name can be checked even when the file could not be read, so that check
// stands outside the condition. The order here does not settle the order shown, which
// optionFindings makes from each warning's origin.
std::vector<PlacedWarning> checkWarnings(const ParameterParser& parser) {
    std::vector<PlacedWarning> warnings;
    warnUnexpandedParameterFile(warnings, parser);
    if (parser.record.errorMessages.empty()) {  // the file was read
        warnRepeatedLines(warnings, parser.record.file);
        warnBadBytes(warnings, parser.record.file);
        warnLookAlikes(warnings, parser.record);
    }
    return warnings;
}
