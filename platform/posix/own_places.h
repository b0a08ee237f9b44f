// SPDX-License-Identifier: MIT
// Where the files that go with the program lie, compiled in. The program
// that is installed or packaged knows only its installed places; the one
// run in the build tree knows the build tree's as well, so that it finds
// its module and catalogues before they are installed.
#pragma once

#include <string>

namespace platform {

// The installed desktop module's folder.
const char* installedModuleFolder();

// The installed catalogues' folder (share/locale).
const char* installedLocaleFolder();

// The build tree, which holds the module and, in locale/, the catalogues;
// empty in the program that is installed.
const char* buildTreeFolder();

}  // namespace platform
