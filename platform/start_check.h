// SPDX-License-Identifier: MIT
// What the shell would make of a request before it is asked to start it.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

// Why the shell, handed `request` as ShellExecuteEx would be, would not start
// it as its user meant, in the user's language: no such file or folder, a
// program that is not executable and would be opened as a document, a
// document or folder that no application opens, a program name that the
// search path does not hold. Empty when it would start.
std::u16string startProblem(const SHELLEXECUTEINFO& request);

// The file that the shell, handed `request`, would start for a program named
// without a folder, found where the run looks for it; empty for a file named
// with its folder, and when nothing of that name is found.
std::u16string startedFile(const SHELLEXECUTEINFO& request);

}  // namespace platform
