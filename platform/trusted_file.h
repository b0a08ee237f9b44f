// Whether the parameter file, which holds the commands that a run starts,
// may be read: not when a user other than root and the one running the
// program could have written it or swapped it. A file that is not there may
// be: its reading fails.
#pragma once

#include <string>

namespace platform {

// False, with one line on standard error saying why, when the file may not
// be read.
bool mayReadParameterFile(const std::u16string& path);

}  // namespace platform
