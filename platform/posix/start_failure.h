// SPDX-License-Identifier: MIT
// The real reason why a file or folder did not open, for the run's failure
// box, beside the desktop's own.
#pragma once

#include <string>

namespace platform {

// Why the document or folder at `path` did not open in its default
// application, in the user's words: a program that is not executable, no
// application for its type; otherwise `openFailure`, the desktop's reason.
std::string documentFailure(const std::string& path, bool folder, const std::string& openFailure);

// `reason`, and where `file` holds a ~ or a $NAME, that nothing expands them.
std::string withExpansionHint(const std::string& file, std::string reason);

}  // namespace platform
