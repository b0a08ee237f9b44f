// A file's bytes, as the system reads them.
#pragma once

#include <string>

namespace platform {

// Appends the bytes of the regular file at `path` to `bytes`; false when the
// path names no regular file that can be opened. Folders, FIFOs and devices
// are refused, so none can block or feed the reader without end.
bool readRegularFile(const std::u16string& path, std::string& bytes);

}  // namespace platform
