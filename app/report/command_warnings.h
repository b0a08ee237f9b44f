// SPDX-License-Identifier: MIT
// What a check tells about commands that would not start as written.
#pragma once

#include <string>
#include <vector>

#include "app/report/option_warnings.h"
#include "params/parameter_parser.h"

// One for each command that is given and would not start as the user meant,
// with where it was read: each resolved as the run resolves it (the bar, a
// shortcut's target, a folder) and looked at by the system without starting
// it.
std::vector<PlacedWarning> commandWarnings(const ParameterParser& parser);

// One for each command whose program is named without a folder: the file
// that the run would start for it, found where the run looks.
std::vector<std::u16string> startedFileLines(const ParameterParser& parser);
