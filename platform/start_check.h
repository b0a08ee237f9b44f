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

}  // namespace platform
