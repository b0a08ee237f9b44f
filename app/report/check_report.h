// SPDX-License-Identifier: MIT
// What --check shows: the parameters as a run would take them.
#pragma once

#include <string>
#include <vector>

#include "params/parameter_parser.h"

// The parameter file's path; then, when the file was read, each setting
// with its value and where it came from, the prompt's buttons and
// preselected button, and what a timeout answers and starts; otherwise the
// messages that a run shows; then every warning.
std::u16string checkReport(const ParameterParser& parser, bool fileRead,
                           const std::vector<std::u16string>& warnings);
