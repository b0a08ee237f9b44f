// Where each setting of a run came from, and the tokens that named no option,
// as the parser recorded them while it applied the options.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "params/option_grammar.h"

// The ten settings, in the order in which the options are tried.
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
constexpr size_t settingCount = 10;

constexpr std::array<std::u16string_view, settingCount> settingOptionNames{
    option_names::buttonType, option_names::defaultButton, option_names::icon,
    option_names::text,       option_names::newline,       option_names::caption,
    option_names::timeout,    option_names::command1,      option_names::command2,
    option_names::paramFile,
};

constexpr std::u16string_view optionNameOf(Setting setting) {
    return settingOptionNames[static_cast<size_t>(setting)];
}

// Where an option was read.
struct OptionOrigin {
    enum class Kind { builtIn, commandLine, parameterFile };
    Kind kind = Kind::builtIn;
    int32_t line = 0;  // of the parameter file, counted from 1
};

struct SettingSource {
    OptionOrigin origin;  // builtIn: the setting keeps its default
    std::u16string value;  // as read, unquoted, before any conversion
};

// A token that named no option, cut to `ignoredTokenKept` characters, which
// is more than any report quotes of it.
struct IgnoredToken {
    OptionOrigin origin;
    std::u16string token;
};
constexpr size_t ignoredTokenKept = 256;
// At most this many ignored tokens are kept; the others are only counted.
constexpr size_t ignoredTokensKept = 100;

struct ParseRecord {
    std::array<SettingSource, settingCount> sources{};
    std::vector<IgnoredToken> ignoredTokens;
    size_t ignoredTokensLeftOut = 0;
    // The texts of the parameter-file messages, in the order they were shown.
    std::vector<std::u16string> errorMessages;
    // Why the parameter file could not be read, in the user's language.
    std::u16string fileFailure;

    const SettingSource& of(Setting setting) const {
        return sources[static_cast<size_t>(setting)];
    }
};
