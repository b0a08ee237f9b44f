// SPDX-License-Identifier: MIT
// What only a check tells about the options: slips that cost a run nothing
// to make and a check little to find.
#pragma once

#include <vector>

#include "app/report/option_warnings.h"
#include "params/parameter_parser.h"

// Lines of the parameter file for a setting that an earlier line gave, the
// first bytes that are not UTF-8, a value that names a button set or an icon
// but for a character that only looks like a letter, and a parameter file's
// name with a ~ or $NAME that nothing expands.
std::vector<PlacedWarning> checkWarnings(const ParameterParser& parser);
