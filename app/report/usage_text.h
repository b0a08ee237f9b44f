// SPDX-License-Identifier: MIT
// What --help and --version show: the same text on every system.
#pragma once

#include <string>
#include <string_view>

// The options with their values and defaults, the words that ask for a text
// instead of a run, where the parameter file is looked for (`parameterFile`
// for this program), and what the exit statuses mean.
std::u16string usageText(std::u16string_view programName, std::u16string_view parameterFile);

// The program's name and version, one line.
std::u16string versionText(std::u16string_view programName);
