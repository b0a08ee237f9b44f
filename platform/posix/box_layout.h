// SPDX-License-Identifier: MIT
// What a message-box style asks for, shared by the GTK and the terminal box.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/posix/countdown.h"
#include "platform/types.h"

namespace platform {

enum class BoxIcon { none, error, question, warning, information };

struct BoxButton {
    // English, with its mnemonic after an underscore ("_Yes"): the letter
    // that chooses it
    const char* label;
    int answer;
};

struct BoxLayout {
    BoxIcon icon;
    // Affirmative first, as the terminal box shows them; the GTK box places
    // them by GTK's own rule.
    std::vector<BoxButton> buttons;
    size_t preselected;  // index into `buttons`
    // The answer of closing the box (Esc, the window's close button); none
    // when the box cannot be closed, as a Yes/No box.
    std::optional<int> closeAnswer;
    bool topmost;
};

BoxLayout layoutOfStyle(UINT style);

// The English label of the button that gives this answer, also where the box
// has no such button (an OK box whose timeout answers Cancel); null for an
// answer that no button gives.
const char* answerLabel(int answer);

// One box: its text and caption, which stay the caller's while the box is
// open (a text may be most of the memory the run has), and its layout.
struct BoxContent {
    BoxContent(std::u16string_view text, std::u16string_view caption, BoxLayout layout)
        : text(text), caption(caption), layout(std::move(layout)) {}

    std::u16string_view text;
    std::u16string_view caption;
    BoxLayout layout;
    // The prompt's alone: the time left until its timeout answers.
    std::optional<Countdown> countdown;
    // The prompt's alone: set once the box is on screen (promptShown()).
    std::atomic<bool>* shown = nullptr;
    // The icon's kind in the user's language, as a screen reader says it.
    std::string iconName;
};

}  // namespace platform
