#include "params/option_grammar.h"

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

bool matchOption(std::u16string_view token, std::u16string_view optionName, std::u16string& value) {
    if (!startsWithNoCase(token, optionName, optionName.size())) return false;
    std::u16string_view rest = token.substr(optionName.size());
    if (!rest.empty() && (rest.front() == u'"' || rest.front() == u'\'')) {
        const char16_t quote = rest.front();
        rest.remove_prefix(1);
        if (!rest.empty() && rest.back() == quote) rest.remove_suffix(1);
    }
    value.assign(rest);
    return true;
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

namespace {

template <size_t N>
int32_t lookUp(std::u16string_view value,
               const std::array<std::pair<std::u16string_view, platform::UINT>, N>& table,
               platform::UINT fallback) {
    for (const auto& [name, bits] : table) {
        if (equalsNoCase(value, name)) return static_cast<int32_t>(bits);
    }
    return static_cast<int32_t>(fallback);
}

}  // namespace

int32_t parseButtonType(std::u16string_view value) {
    using namespace platform;
    static constexpr std::array<std::pair<std::u16string_view, UINT>, 4> table{{
        {value_names::ok, MB_OK},
        {value_names::okCancel, MB_OKCANCEL},
        {value_names::yesNo, MB_YESNO},
        {value_names::yesNoCancel, MB_YESNOCANCEL},
    }};
    return lookUp(value, table, MB_OK);
}

int32_t parseIcon(std::u16string_view value) {
    using namespace platform;
    static constexpr std::array<std::pair<std::u16string_view, UINT>, 5> table{{
        {value_names::exclamation, MB_ICONEXCLAMATION},
        {value_names::warning, MB_ICONWARNING},
        {value_names::information, MB_ICONINFORMATION},
        {value_names::question, MB_ICONQUESTION},
        {value_names::error, MB_ICONERROR},
    }};
    return lookUp(value, table, MB_ICONQUESTION);
}

int32_t parseDefaultButton(std::u16string_view value) {
    switch (parseDecimal(value)) {
        case 2: return platform::MB_DEFBUTTON2;
        case 3: return platform::MB_DEFBUTTON3;
        default: return platform::MB_DEFBUTTON1;
    }
}
