// Reads lines of a text file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text_decoding.h"

namespace platform {

// Sets `fileText` to lines `firstLine` to `lastLine` (counted from 1; 0 means
// to the end), joined by line feeds. False, with `fileText` untouched, for a
// bad range or a path that is no regular file that can be opened. `readAs`,
// when given, tells what the bytes were read as.
bool readTextFile(const std::u16string& path, int32_t firstLine, int32_t lastLine,
                  std::u16string& fileText, TextEncoding* readAs = nullptr);

}  // namespace platform
