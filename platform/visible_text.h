// Text as a terminal can show it, for the terminal box and the lines that
// the program writes.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Tabs and, when kept, line feeds stay; every other control character, and
// each bidirectional control (U+202E would turn what follows it around),
// appears as ^X or <U+XXXX>.
std::u16string visibleText(std::u16string_view text, bool keepLineFeeds);

// A value as a one-line message quotes it: its first 80 characters (a
// surrogate pair counts once) made visible, line feeds included, and "..."
// where it was cut.
std::u16string visibleExcerpt(std::u16string_view value);

}  // namespace platform
