// SPDX-License-Identifier: MIT
// The standard descriptors of a process that was started with some closed.
#pragma once

namespace platform {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file opened later (the X connection, the terminal) takes its number and
// receives what is meant for standard output or error.
void openClosedStandardDescriptors();

}  // namespace platform
