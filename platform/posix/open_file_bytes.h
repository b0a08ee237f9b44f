// SPDX-License-Identifier: MIT
// The bytes of a file that is already open, as readRegularFile reads them.
#pragma once

#include <string>

#include "platform/file_bytes.h"

namespace platform {

// Sets `nativePath` to the system's bytes for `path`; a failure for a path
// that names no file: empty, with a NUL, or not valid UTF-8.
FileRead systemPathOf(const std::u16string& path, std::string& nativePath);

// Hands the bytes of the open `descriptor` to `sink`, as readRegularFile
// does, once it has found it a regular file; it may be open without waiting
// (O_NONBLOCK). The descriptor stays open.
FileRead readOpenFile(int descriptor, ByteSink& sink);

}  // namespace platform
