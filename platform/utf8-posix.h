// The system's byte texts (paths, arguments, terminal and GTK text) are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-16 to UTF-8; a surrogate without its partner becomes U+FFFD.
std::string encodeUtf8(std::u16string_view text);

}  // namespace platform
