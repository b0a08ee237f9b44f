// SPDX-License-Identifier: MIT
// The ten options, in the order in which a token is tried against them: for
// each, its name, its setting and given mark, how its value is read and how
// the setting is shown. Parsing, the warnings and the check report walk it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "params/option_grammar.h"
#include "params/parameters.h"

enum class Setting {
    buttonType,
    defaultButton,
    icon,
    text,
    newline,
    caption,
    timeout,
    command1,
    command2,
    paramFile,
};

// An option's value as its token holds it, and the token itself where its
// storage may be given up: a text then takes that storage over, without a
// copy, as a value may be most of the memory the run has.
class OptionValue {
public:
    OptionValue(std::u16string_view value, std::u16string* token) : value_(value), token_(token) {}

    std::u16string_view view() const { return value_; }
    // The value as a string of its own.
    std::u16string take() {
        if (!token_) return std::u16string(value_);
        const size_t start = static_cast<size_t>(value_.data() - token_->data());
        token_->resize(start + value_.size());
        token_->erase(0, start);
        return std::move(*token_);
    }

private:
    std::u16string_view value_;
    std::u16string* token_;
};

struct OptionEntry {
    Setting setting;
    std::u16string_view name;
    // Null for paramFile, which has no mark: only the command line sets it.
    bool Parameters::*given;
    // Stores an option's unquoted value; a path is resolved against the
    // program's path.
    void (*read)(Parameters& parameters, OptionValue& value, std::u16string_view programPath);
    // The setting as an option would give it: a value name for the style
    // bits, a number in digits (made in `digits`), a text as it stands, not
    // copied.
    std::u16string_view (*shown)(const Parameters& parameters, std::u16string& digits);
    // The setting itself where it holds the value as read (a text); null
    // where the value is converted.
    std::u16string Parameters::*asRead = nullptr;
};

namespace option_reading {

template <auto member, auto convert>
void converted(Parameters& parameters, OptionValue& value, std::u16string_view) {
    parameters.*member = convert(value.view());
}

template <auto member>
void asText(Parameters& parameters, OptionValue& value, std::u16string_view) {
    parameters.*member = value.take();
}

// The parameter file that a value names, beside the program unless absolute.
void parameterFile(Parameters& parameters, OptionValue& value, std::u16string_view programPath);

template <auto member>
std::u16string_view text(const Parameters& parameters, std::u16string&) {
    return parameters.*member;
}

template <auto member, auto name>
std::u16string_view named(const Parameters& parameters, std::u16string&) {
    return name(parameters.*member);
}

inline std::u16string_view defaultButton(const Parameters& parameters, std::u16string& digits) {
    digits = decimalText(static_cast<uint64_t>(defaultButtonNumber(parameters.defaultButton)));
    return digits;
}

inline std::u16string_view timeout(const Parameters& parameters, std::u16string& digits) {
    digits = decimalText(parameters.timeout);
    return digits;
}

}  // namespace option_reading

inline constexpr OptionEntry optionTable[] = {
    {Setting::buttonType, u"-buttonType=", &Parameters::buttonTypeGiven,
     option_reading::converted<&Parameters::buttonType, parseButtonType>,
     option_reading::named<&Parameters::buttonType, buttonTypeName>},
    {Setting::defaultButton, u"-defaultButton=", &Parameters::defaultButtonGiven,
     option_reading::converted<&Parameters::defaultButton, parseDefaultButton>,
     option_reading::defaultButton},
    {Setting::icon, u"-icon=", &Parameters::iconGiven,
     option_reading::converted<&Parameters::icon, parseIcon>,
     option_reading::named<&Parameters::icon, iconName>},
    {Setting::text, u"-text=", &Parameters::textGiven, option_reading::asText<&Parameters::text>,
     option_reading::text<&Parameters::text>, &Parameters::text},
    {Setting::newline, u"-newline=", &Parameters::newlineGiven,
     option_reading::asText<&Parameters::newline>, option_reading::text<&Parameters::newline>,
     &Parameters::newline},
    {Setting::caption, u"-caption=", &Parameters::captionGiven,
     option_reading::asText<&Parameters::caption>, option_reading::text<&Parameters::caption>,
     &Parameters::caption},
    {Setting::timeout, u"-timeout=", &Parameters::timeoutGiven,
     option_reading::converted<&Parameters::timeout, parseDecimal>, option_reading::timeout},
    {Setting::command1, u"-command1=", &Parameters::command1Given,
     option_reading::asText<&Parameters::command1>, option_reading::text<&Parameters::command1>,
     &Parameters::command1},
    {Setting::command2, u"-command2=", &Parameters::command2Given,
     option_reading::asText<&Parameters::command2>, option_reading::text<&Parameters::command2>,
     &Parameters::command2},
    {Setting::paramFile, u"-paramFile=", nullptr, option_reading::parameterFile,
     option_reading::text<&Parameters::paramFile>},
};

constexpr size_t settingCount = std::size(optionTable);

constexpr bool tableFollowsTheSettings() {
    for (size_t i = 0; i < settingCount; ++i) {
        if (optionTable[i].setting != static_cast<Setting>(i)) return false;
    }
    return true;
}
static_assert(tableFollowsTheSettings(), "one row per setting, in the order of Setting");

constexpr const OptionEntry& optionOf(Setting setting) {
    return optionTable[static_cast<size_t>(setting)];
}

// The option that a token names, with its unquoted value in `value`, a view
// into the token; null when it names none.
const OptionEntry* matchingOption(std::u16string_view token, std::u16string_view& value);

// A token that names no option but would with one slip mended: blanks before
// it, quotes around it (typographic ones too), blanks about the option's name
// ("-text = x"), or a dash of a word processor's in place of its "-".
struct MisreadOption {
    enum class Slip { indented, quoted, spaced, dash };
    Slip slip;
    const OptionEntry* option;
    std::u16string_view value;  // what the option would read, quotes left on
    char16_t dash = u'-';       // the character that stands for the "-"
};
std::optional<MisreadOption> misreadOption(std::u16string_view token);
