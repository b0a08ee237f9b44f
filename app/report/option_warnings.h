// SPDX-License-Identifier: MIT
// What a run tells about options that do not do what they look like.
#pragma once

#include <string>
#include <vector>

#include "params/parameter_parser.h"
#include "params/token_splitter.h"

// A finding, each marked a mistake where the options say something that no
// setting takes: an argument or option-like line that names no option, a
// value that names nothing in its option's list. A script's question refuses
// to ask with one.
struct Finding {
    enum class Kind { warning, mistake };
    Kind kind;
    std::u16string line;
};

struct PlacedWarning {
    OptionOrigin origin;
    std::u16string message;
    Finding::Kind kind = Finding::Kind::warning;
};

// One line for each, without the program's name in front, each fact once:
// arguments and option-like lines of the parameter file that name no option;
// values that name nothing and what they are read as; a preselected button
// that the box does not have; a command's file that ends in a quote; and a
// quote left open in `splitCommandLine`, the command line's tokens when the
// run split it itself (null when the system handed the arguments over).
// `more`: warnings of the caller's own (--check's of the commands that
// cannot start), which come first, since they stop what a run is for, in the
// order of where each was read.
std::vector<std::u16string> optionWarnings(const ParameterParser& parser,
                                           const TokenList* splitCommandLine,
                                           const std::vector<PlacedWarning>& more = {});

// The same lines with their kinds.
std::vector<Finding> optionFindings(const ParameterParser& parser,
                                    const TokenList* splitCommandLine,
                                    const std::vector<PlacedWarning>& more = {});
