// A path of the core handed back to the system to open, examine or execute:
// the very bytes that the system gave, through the lossless UTF-8 pair.
#pragma once

#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace platform {

inline std::string systemPath(std::u16string_view path) {
    return encodeUtf8Escaped(path);
}

}  // namespace platform
