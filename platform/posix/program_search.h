// SPDX-License-Identifier: MIT
// Finding a program as a POSIX shell does.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Sets PATH to the system's default (confstr's _CS_PATH) when it is unset,
// so that every search of the process (GLib's too) takes the same folders,
// none of them the working folder; the programs it starts get the
// environment without it, as the user gave it. Called at start, before any
// thread exists.
void setDefaultSearchPathWhenUnset();

// A regular file that this process may execute.
bool isExecutableFile(const std::string& path);

// The first folder of the search path that holds an executable `name`, or
// empty. The search path is PATH, or the system's default (confstr's
// _CS_PATH) when PATH is unset; the working folder is searched only where
// PATH names it, as "." or an empty entry.
std::string findOnSearchPath(std::string_view name);

}  // namespace platform
