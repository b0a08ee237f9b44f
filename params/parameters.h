// SPDX-License-Identifier: MIT
// Every setting of a run, with its built-in default.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

struct Parameters {
    // Each given mark turns true when an option stores into its setting.
    int32_t buttonType = platform::MB_OK;
    bool buttonTypeGiven = false;
    int32_t defaultButton = platform::MB_DEFBUTTON1;
    bool defaultButtonGiven = false;
    int32_t icon = platform::MB_ICONQUESTION;
    bool iconGiven = false;
    std::u16string text = u"よろしいですか？";
    bool textGiven = false;
    std::u16string caption = u"Asklet";
    bool captionGiven = false;
    // A backslash and the letter n, which the prompt turns into a line feed.
    std::u16string newline = u"\\n";
    bool newlineGiven = false;
    uint32_t timeout = 5000;  // milliseconds; INFINITE never ends
    bool timeoutGiven = false;
    std::u16string command1;  // run for OK and Yes
    bool command1Given = false;
    std::u16string command2;  // run for No
    bool command2Given = false;
    std::u16string paramFile;
};
