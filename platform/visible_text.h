// Text as a terminal can show it, for the terminal box and the lines that
// the program writes.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Tabs and, when kept, line feeds stay; every other control character
// appears as ^X or <U+XXXX>.
std::u16string visibleText(std::u16string_view text, bool keepLineFeeds);

}  // namespace platform
