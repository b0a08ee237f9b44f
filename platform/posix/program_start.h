// SPDX-License-Identifier: MIT
// Starting a program, never through a shell. What is started is detached: a
// session of its own, input from /dev/null, so it outlives Asklet and leaves
// the terminal alone.
#pragma once

#include <string>

namespace platform {

// Runs the program at `path` with `parameters` split as a POSIX shell splits
// words (quotes and backslashes; no comments, variables, globs or operators);
// every word reaches the program, which sees
// `name` as its argv[0]. False with the reason in `failure`.
bool startProgram(const std::string& path, const std::string& name, const std::string& parameters,
                  std::string& failure);

}  // namespace platform
