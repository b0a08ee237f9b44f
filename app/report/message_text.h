// SPDX-License-Identifier: MIT
// The program's own texts about its options (usage, check report, warnings),
// in the user's language.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

using TextValue = std::pair<std::u16string_view, std::u16string_view>;

// `english` (UTF-8) in the user's language, with each "{name}" in it
// replaced by the value given for that name. Values are inserted as they
// are: nothing in them is looked at again.
std::u16string messageText(const char* english, std::span<const TextValue> values);
std::u16string messageText(const char* english, std::initializer_list<TextValue> values = {});
