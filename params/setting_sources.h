// Where each setting of a run came from, and the tokens that named no option,
// as the parser recorded them while it applied the options.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "params/option_table.h"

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

    const SettingSource& of(Setting setting) const {
        return sources[static_cast<size_t>(setting)];
    }
};
