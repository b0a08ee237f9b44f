// SPDX-License-Identifier: MIT
// One option in one token: its name, its unquoted value, and the converters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace value_names {
constexpr std::u16string_view ok = u"OK";
constexpr std::u16string_view okCancel = u"OKCANCEL";
constexpr std::u16string_view yesNo = u"YESNO";
constexpr std::u16string_view yesNoCancel = u"YESNOCANCEL";
constexpr std::u16string_view exclamation = u"EXCLAMATION";
constexpr std::u16string_view warning = u"WARNING";
constexpr std::u16string_view information = u"INFORMATION";
constexpr std::u16string_view question = u"QUESTION";
constexpr std::u16string_view error = u"ERROR";
}  // namespace value_names

// Case-blind comparisons as the platform's _wcsnicmp and _wcsicmp make them:
// each text ends at its first NUL. The first `count` characters of both
// equal, letter case ignored; a text that ends before `count` characters
// matches only a prefix that ends there too.
bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix, size_t count);
bool equalsNoCase(std::u16string_view a, std::u16string_view b);

// True when `token` begins with `optionName`; `value` is then the rest,
// unquoted, a view into the token: an opening double quote or apostrophe is
// dropped, and so is the last character when it is the same quote standing
// after it.
bool matchOption(std::u16string_view token, std::u16string_view optionName,
                 std::u16string_view& value);

// Whether a token has the form of an option, "-name=...", whether or not it
// names one: a dash, then letters, digits, dashes or underscores, then "=".
bool looksLikeOption(std::u16string_view token);

// Reads a decimal number as a 32-bit wcstoul does: leading white space, one
// sign, digits up to the first other character; too large saturates, and a
// minus sign negates modulo 2^32.
uint32_t parseDecimal(std::u16string_view value);

// A number in decimal digits, as the reports write it.
std::u16string decimalText(uint64_t number);

int32_t parseButtonType(std::u16string_view value);
int32_t parseIcon(std::u16string_view value);
int32_t parseDefaultButton(std::u16string_view value);

// The value name that gives these style bits: OK, OKCANCEL, YESNO or
// YESNOCANCEL; and QUESTION, INFORMATION, WARNING or ERROR. Bits that no
// name gives are named as the fallback that reading them would give.
std::u16string_view buttonTypeName(int32_t buttonType);
std::u16string_view iconName(int32_t icon);
// 1, 2 or 3: the number that gives these style bits.
int32_t defaultButtonNumber(int32_t defaultButton);
