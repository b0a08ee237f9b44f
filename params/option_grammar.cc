// SPDX-License-Identifier: MIT
#include "params/option_grammar.h"

#include "params/option_table.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/types.h"
#include "platform/wide_text.h"

namespace {

// The text as the platform's comparisons read it: up to its first NUL.
std::u16string_view upToNul(std::u16string_view text) {
    return text.substr(0, text.find(u'\0'));
}

}  // namespace

bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix, size_t count) {
    // Only the first `count` characters count; where one side ends within
    // them, both must end there.
    text = upToNul(text.substr(0, count));
    prefix = upToNul(prefix.substr(0, count));
    if (text.size() != prefix.size()) return false;
    return platform::_wcsnicmp(text.data(), prefix.data(), text.size()) == 0;
}

bool equalsNoCase(std::u16string_view a, std::u16string_view b) {
    a = upToNul(a);
    b = upToNul(b);
    return a.size() == b.size() && platform::_wcsnicmp(a.data(), b.data(), a.size()) == 0;
}

bool matchOption(std::u16string_view token, std::u16string_view optionName,
                 std::u16string_view& value) {
    if (!startsWithNoCase(token, optionName, optionName.size())) return false;
    std::u16string_view rest = token.substr(optionName.size());
    if (!rest.empty() && (rest.front() == u'"' || rest.front() == u'\'')) {
        const char16_t quote = rest.front();
        rest.remove_prefix(1);
        if (!rest.empty() && rest.back() == quote) rest.remove_suffix(1);
    }
    value = rest;
    return true;
}

const OptionEntry* matchingOption(std::u16string_view token, std::u16string_view& value) {
    // Every option name begins with '-', which has no letter case: any other
    // token, such as each comment line of a large file, is spared the ten
    // case-blind comparisons, which are slow on some systems.
    if (!token.starts_with(u'-')) return nullptr;
    for (const OptionEntry& option : optionTable) {
        if (matchOption(token, option.name, value)) return &option;
    }
    return nullptr;
}

namespace {

// Quotes that word processors put around a text: “…”, „…“, ‘…’ and ‚…‘.
constexpr std::u16string_view openingQuotes = u"\u201C\u201D\u201E\u2018\u2019\u201A";
constexpr std::u16string_view closingQuotes = u"\u201C\u201D\u2018\u2019";
// Dashes that stand where "-" was typed: en dash, em dash, minus sign and the
// fullwidth hyphen-minus.
constexpr std::u16string_view dashes = u"\u2013\u2014\u2212\uFF0D";

}  // namespace

std::optional<MisreadOption> misreadOption(std::u16string_view token) {
    using Slip = MisreadOption::Slip;
    constexpr std::u16string_view blanks = u" \t";
    std::optional<Slip> slip;
    const size_t start = token.find_first_not_of(blanks);
    if (start == std::u16string_view::npos) return std::nullopt;
    if (start > 0) slip = Slip::indented;
    token.remove_prefix(start);
    if (token.front() == u'"' || token.front() == u'\'') {
        const char16_t quote = token.front();
        token.remove_prefix(1);
        if (!token.empty() && token.back() == quote) token.remove_suffix(1);
        if (!slip) slip = Slip::quoted;
    } else if (openingQuotes.find(token.front()) != std::u16string_view::npos) {
        token.remove_prefix(1);
        if (!token.empty() && closingQuotes.find(token.back()) != std::u16string_view::npos) {
            token.remove_suffix(1);
        }
        if (!slip) slip = Slip::quoted;
    }
    if (token.empty()) return std::nullopt;
    char16_t dash = u'-';
    if (dashes.find(token.front()) != std::u16string_view::npos) {
        dash = token.front();
        slip = Slip::dash;
    } else if (token.front() != u'-') {
        return std::nullopt;
    }
    const size_t nameStart = std::min(token.find_first_not_of(blanks, 1), token.size());
    size_t nameEnd = nameStart;
    while (nameEnd < token.size() && token[nameEnd] != u'=' &&
           blanks.find(token[nameEnd]) == std::u16string_view::npos) {
        ++nameEnd;
    }
    const size_t equals = std::min(token.find_first_not_of(blanks, nameEnd), token.size());
    if (equals == token.size() || token[equals] != u'=' || nameEnd == nameStart) {
        return std::nullopt;
    }
    const bool spaced = nameStart > 1 || equals > nameEnd;
    if (spaced && !slip) slip = Slip::spaced;
    if (!slip) return std::nullopt;
    // Only a name of the option's length can be it, which spares most lines
    // the case-blind comparisons.
    const std::u16string_view name = upToNul(token.substr(nameStart, nameEnd - nameStart));
    for (const OptionEntry& option : optionTable) {
        const std::u16string_view optionName = option.name.substr(1, option.name.size() - 2);
        if (name.size() != optionName.size() || !equalsNoCase(name, optionName)) continue;
        std::u16string_view value = token.substr(equals + 1);
        if (spaced) value.remove_prefix(std::min(value.find_first_not_of(blanks), value.size()));
        return MisreadOption{*slip, &option, value, dash};
    }
    return std::nullopt;
}

bool looksLikeOption(std::u16string_view token) {
    if (token.size() < 3 || token.front() != u'-') return false;
    const size_t equals = token.find(u'=');
    if (equals == std::u16string_view::npos || equals < 2) return false;
    for (const char16_t c : token.substr(1, equals - 1)) {
        const bool nameCharacter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                                   (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        if (!nameCharacter) return false;
    }
    return true;
}

uint32_t parseDecimal(std::u16string_view value) {
    size_t i = 0;
    auto isSpace = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (i < value.size() && isSpace(value[i])) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == u'+' || value[i] == u'-')) {
        negative = value[i] == u'-';
        ++i;
    }
    constexpr uint64_t maximum = 0xFFFFFFFFu;
    uint64_t number = 0;
    bool saturated = false;
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
        number = number * 10 + static_cast<uint64_t>(value[i] - u'0');
        if (number > maximum) {
            saturated = true;
            number = maximum;
        }
    }
    if (saturated) return static_cast<uint32_t>(maximum);
    const auto result = static_cast<uint32_t>(number);
    return negative ? static_cast<uint32_t>(0u - result) : result;
}

std::u16string decimalText(uint64_t number) {
    char16_t digits[20];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + number % 10);
        number /= 10;
    } while (number != 0);
    std::u16string text;
    while (count > 0) text += digits[--count];
    return text;
}

namespace {

using ValueName = std::pair<std::u16string_view, platform::UINT>;

constexpr std::array<ValueName, 4> buttonTypes{{
    {value_names::ok, platform::MB_OK},
    {value_names::okCancel, platform::MB_OKCANCEL},
    {value_names::yesNo, platform::MB_YESNO},
    {value_names::yesNoCancel, platform::MB_YESNOCANCEL},
}};
constexpr platform::UINT buttonTypeFallback = platform::MB_OK;

constexpr std::array<ValueName, 5> icons{{
    {value_names::exclamation, platform::MB_ICONEXCLAMATION},
    {value_names::warning, platform::MB_ICONWARNING},
    {value_names::information, platform::MB_ICONINFORMATION},
    {value_names::question, platform::MB_ICONQUESTION},
    {value_names::error, platform::MB_ICONERROR},
}};
constexpr platform::UINT iconFallback = platform::MB_ICONQUESTION;

template <size_t N>
int32_t lookUp(std::u16string_view value, const std::array<ValueName, N>& table,
               platform::UINT fallback) {
    for (const auto& [name, bits] : table) {
        if (equalsNoCase(value, name)) return static_cast<int32_t>(bits);
    }
    return static_cast<int32_t>(fallback);
}

// The last name with these bits (WARNING, not EXCLAMATION, for the icon that
// both give), or the fallback's.
template <size_t N>
std::u16string_view nameOf(int32_t bits, const std::array<ValueName, N>& table,
                           platform::UINT fallback) {
    std::u16string_view found;
    for (const auto& [name, nameBits] : table) {
        if (static_cast<int32_t>(nameBits) == bits) found = name;
    }
    return found.empty() ? nameOf(static_cast<int32_t>(fallback), table, fallback) : found;
}

}  // namespace

int32_t parseButtonType(std::u16string_view value) {
    return lookUp(value, buttonTypes, buttonTypeFallback);
}

int32_t parseIcon(std::u16string_view value) {
    return lookUp(value, icons, iconFallback);
}

int32_t parseDefaultButton(std::u16string_view value) {
    switch (parseDecimal(value)) {
        case 2: return platform::MB_DEFBUTTON2;
        case 3: return platform::MB_DEFBUTTON3;
        default: return platform::MB_DEFBUTTON1;
    }
}

std::u16string_view buttonTypeName(int32_t buttonType) {
    return nameOf(buttonType, buttonTypes, buttonTypeFallback);
}

std::u16string_view iconName(int32_t icon) {
    return nameOf(icon, icons, iconFallback);
}

int32_t defaultButtonNumber(int32_t defaultButton) {
    switch (static_cast<platform::UINT>(defaultButton)) {
        case platform::MB_DEFBUTTON2: return 2;
        case platform::MB_DEFBUTTON3: return 3;
        default: return 1;
    }
}
