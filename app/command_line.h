// SPDX-License-Identifier: MIT
// The command line as the run splits it: at blanks, with double quotes and
// apostrophes around a value that holds blanks.
#pragma once

#include <string_view>

constexpr std::u16string_view commandLineDelimiters = u" ";
constexpr std::u16string_view commandLineQuotes = u"\"'";
