// SPDX-License-Identifier: MIT
// Why the parameter file could not be read, in the user's language.
#pragma once

#include <string>

#include "params/parameter_parser.h"

// One line: the parameter file's path and the reason it could not be read.
std::u16string parameterFileFailure(const ParameterParser& parser);
