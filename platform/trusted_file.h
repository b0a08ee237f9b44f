// Whether the parameter file, which holds the commands that a run starts,
// may be read: not when a user other than root and the one running the
// program could have written it or swapped it. A file that is not there may
// be: its reading fails.
#pragma once

#include <string>

#include "platform/file_read.h"

namespace platform {

// A failure, with one line on standard error and the reason in it, when the
// file may not be read.
FileRead mayReadParameterFile(const std::u16string& path);

}  // namespace platform
