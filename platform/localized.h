// SPDX-License-Identifier: MIT
// The program's own texts in the user's language.
#pragma once

namespace platform {

// The translation of one of the platform's own English texts (UTF-8) into
// the user's language, where a catalogue has one; the text itself otherwise.
// The texts of the run itself (the default prompt text, the parameter-file
// and thread-failure messages) are never passed through it.
const char* localized(const char* english);

// Marks a text for the catalogues where it is written down; localized()
// translates it where it is shown.
constexpr const char* translatable(const char* english) {
    return english;
}

}  // namespace platform
