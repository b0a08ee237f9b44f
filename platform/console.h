// SPDX-License-Identifier: MIT
// Standard output and standard error.
#pragma once

#include <string_view>

namespace platform {

// Whether the program has streams that its user reads. A GUI program on
// Windows has none: what it reports, it shows in a message box.
bool hasStandardStreams();

// Write the text in the system's encoding; false when it was not written
// whole, and always on a system without the streams.
bool writeStandardOutput(std::u16string_view text);
bool writeStandardError(std::u16string_view text);

// For a program that answers a script: gives it the streams where the system
// lets a program without them have them, so that the functions above write
// there. asklet.exe then writes to the handles it was started with (a pipe,
// a file) or else to the console of the program that started it; POSIX
// programs always have them. True where standard error then reaches someone.
bool reachStandardStreams();

}  // namespace platform
