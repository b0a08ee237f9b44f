// SPDX-License-Identifier: MIT
// Writing bytes to a file descriptor.
#pragma once

#include <string_view>

namespace platform {

// Writes all of `bytes`, going on after an interrupted write; false when the
// descriptor takes no more. Safe in a signal handler.
bool writeBytes(int descriptor, std::string_view bytes);

}  // namespace platform
