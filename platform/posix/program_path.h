// SPDX-License-Identifier: MIT
// The program's path: the path it was invoked under, which is its module
// instance, and its own file.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

// What an HINSTANCE points to on POSIX: the invoked path, escaped as
// decodeUtf8Escaped gives it.
struct ModuleInstance {
    std::u16string path;
};

// The absolute path under which the program was invoked: `argv0` looked up on
// PATH when it holds no slash, taken against the working directory when it is
// relative, folders resolved but a final symbolic link kept, so that each link
// to the program is a program of its own. /proc/self/exe when `argv0` names
// nothing that runs this program. Empty, the program's path unknown, when the
// file that `argv0` names or its folder cannot be looked at (so that no other
// program's parameter file is read), and without /proc when `argv0` holds no
// slash; without /proc a path is `argv0` as it stands.
std::string invokedProgramPath(const char* argv0);

// The program's own file, links followed (/proc/self/exe); empty when it
// cannot be read.
std::string runningExecutable();

// The folder of the program's own file, where the files that go with it are
// found relative to it; empty when it cannot be read.
std::string runningExecutableFolder();

}  // namespace platform
