// SPDX-License-Identifier: MIT
// Finding a program named without a folder, as the shell does, but never in
// the working folder: a shortcut's "Start in" is no place a program comes from.
#pragma once

#include <string>

namespace platform {

// Whether `file` names no folder: no separator and no drive.
bool isBareName(const std::u16string& file);

// The full path of the file that a bare name starts: the shell's list of
// applications (App Paths, the user's then the machine's), then the system
// folder, the Windows folder and the absolute folders of PATH; ".exe" is
// added to a name without an extension. Empty when none holds it.
std::u16string findProgram(const std::u16string& name);

}  // namespace platform
