// SPDX-License-Identifier: MIT
// A translated text with its values filled in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// `text` with each "%s" in it replaced, in turn, by the next of `values`; a
// "%s" beyond the values is left out. No printf reads the text: a catalogue's
// translation cannot make it read what it was not given.
std::string filledIn(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace platform
