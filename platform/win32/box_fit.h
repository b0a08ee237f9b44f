// SPDX-License-Identifier: MIT
// How much of a message box's text and caption fits on the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <windows.h>

namespace platform {

// A message box grows with its text until its buttons leave the screen and
// no key answers it. How wide it wraps its text differs between systems and
// may depend on the text, so what a box can hold is read from the box itself
// once it has laid itself out: the width and font of its text, and what it
// needs beside the text, against the work area of its monitor. Lengths are
// those of a start of the text; the whole text's length means the whole.

// At least as much of `text` as any box on the work area of `owner`'s
// monitor could show, and no more than that area holds of the message
// font's narrowest character: a megabyte of text costs a few screenfuls.
size_t mostThatCouldFit(::HWND owner, std::wstring_view text);

// The length of the start of `text` that `box`, laid out with the start of
// length `shown`, holds on its monitor's work area; `shown` when the box
// fits and could hold no more, or when a shorter start would not help. With
// `mayGrowUnmeasured`, the measure may be helped by guesses (its next box is
// measured again): a box that fits may grow by its own lines scaled to the
// room. The box is taken as `addedHeight` pixels higher than it is (for a
// line that is added below the text). `column`: the width of its text
// control before the box laid itself out, which Wine wraps the text in and
// then widens the box to what that drew (past the column, once a tab has
// taken a line beyond it); Windows lays the box out before it creates it,
// so there the column is the text's width as laid out.
size_t startThatFits(::HWND box, std::wstring_view text, size_t shown, bool mayGrowUnmeasured,
                     ::LONG addedHeight, ::LONG column);

// The work area of the monitor that `box` is on (that it overlaps most).
::RECT workAreaAround(::HWND box);

// The box's text: its static control that shows no icon.
::HWND textControlOf(::HWND box);

// The start of `text` of that length, ending in "…" where it is cut; a cut
// never splits a character from its marks.
std::wstring startOf(std::wstring_view text, size_t length);

// The caption cut, in the caption font, to half the width of the work area,
// so that it never widens a box past the screen.
std::wstring fittedCaption(::HWND owner, std::wstring_view caption);

}  // namespace platform
