// SPDX-License-Identifier: MIT
// Where a text may be cut without splitting what is seen as one character.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The last place at or before `position` where `text` may be cut: a
// boundary of grapheme clusters as Unicode's text segmentation finds them
// (never inside a surrogate pair, before a mark, a spacing mark or an emoji
// modifier, inside an emoji joined by ZWJ, a CR LF, a Hangul syllable of
// jamo or a flag), with the character properties of the Unicode Character
// Database. 0 and the text's end are such places.
size_t graphemeCut(std::u16string_view text, size_t position);

}  // namespace platform
