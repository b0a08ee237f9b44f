// Reads lines of a text file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_read.h"
#include "platform/text_decoding.h"

namespace platform {

// Sets `fileText` to lines `firstLine` to `lastLine` (counted from 1; 0 means
// to the end), joined by line feeds. A failure with its reason, and
// `fileText` untouched, for a bad range, a path that is no regular file that
// can be opened, or a file larger than the memory that is left. `readAs`,
// when given, tells what the bytes were read as.
FileRead readTextFile(const std::u16string& path, int32_t firstLine, int32_t lastLine,
                      std::u16string& fileText, TextEncoding* readAs = nullptr);

}  // namespace platform
