// SPDX-License-Identifier: MIT
// The parameter file, which holds the commands that a run starts, read only
// when no user other than root and the one running the program could have
// written it or swapped it. What is read is what was checked: the file is
// opened by the check, not looked up again by its name.
#pragma once

#include <string>

#include "platform/common/text_file.h"
#include "platform/file_read.h"

namespace platform {

// Hands the text of the parameter file at `path` to `take`, as
// readTextInPieces does, when the file may be read; a failure, with one line
// on standard error and the reason in it, when it may not. A file that is not
// there fails as missing.
FileRead readParameterFile(const std::u16string& path, const TextPieceTaker& take,
                           TextEncoding* readAs = nullptr, BadBytes* badBytes = nullptr);

}  // namespace platform
