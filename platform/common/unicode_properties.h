// SPDX-License-Identifier: MIT
// The properties of a character that the program reads from the Unicode
// Character Database, in tables generated at the build.
#pragma once

namespace platform {

// A character's Grapheme_Cluster_Break, by the database's names.
enum class GraphemeBreak {
    Other,
    CR,
    LF,
    Control,
    Extend,
    ZWJ,
    Regional_Indicator,
    Prepend,
    SpacingMark,
    L,
    V,
    T,
    LV,
    LVT,
};

GraphemeBreak graphemeBreakOf(char32_t c);
bool isExtendedPictographic(char32_t c);
// Default_Ignorable_Code_Point: shown as nothing where a font has no glyph.
bool isDefaultIgnorable(char32_t c);

}  // namespace platform
