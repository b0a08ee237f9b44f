// Where a text may be cut without splitting what is seen as one character.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The last place at or before `position` where `text` may be cut: never
// inside a surrogate pair, before a combining mark, a variation selector or
// an emoji modifier, beside a joiner, inside a CR LF, a Hangul syllable of
// jamo or a pair of regional indicators (a flag). 0 and the text's end are
// such places.
size_t graphemeCut(std::u16string_view text, size_t position);

}  // namespace platform
