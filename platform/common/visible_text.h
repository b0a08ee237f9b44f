// SPDX-License-Identifier: MIT
// Text as a terminal can show it, for the terminal box and the lines that
// the program writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Tabs and, when kept, line feeds stay; every other control character
// appears as ^X or <U+XXXX>, and so do the bidirectional controls and the
// other default ignorable characters but the joiners and the variation
// selectors (<U+202E>, <U+3164>, <U+E0041>).
std::u16string visibleText(std::u16string_view text, bool keepLineFeeds);

// A character's number as Unicode writes it: U+212A, U+E0041.
std::u16string codePointText(char32_t c);

// A value as a one-line message quotes it: its first `characters` (a
// surrogate pair counts once), never cut inside a grapheme cluster, made
// visible, line feeds included, and "..." where it was cut.
std::u16string visibleExcerpt(std::u16string_view value, size_t characters = 80);

}  // namespace platform
