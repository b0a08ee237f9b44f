// Reads lines of a text file.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Sets `fileText` to lines `firstLine` to `lastLine` (counted from 1; 0 means
// to the end), joined by line feeds. False, with `fileText` untouched, for a
// bad range or a path that is no regular file that can be opened.
bool readTextFile(const std::u16string& path, int32_t firstLine, int32_t lastLine,
                  std::u16string& fileText);

}  // namespace platform
