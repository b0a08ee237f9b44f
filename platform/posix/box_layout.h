// What a message-box style asks for, shared by the GTK and the terminal box.
#pragma once

#include <optional>
#include <string>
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
    std::vector<BoxButton> buttons;  // in the platform's order
    size_t preselected;              // index into `buttons`
    // The answer of closing the box (Esc, the window's close button); none
    // when the box cannot be closed, as a Yes/No box.
    std::optional<int> closeAnswer;
    bool topmost;
};

BoxLayout layoutOfStyle(UINT style);

// The English label of the answer that the style's preselected place gives
// at the timeout, as the device's box numbers its buttons: OK and Cancel, or
// Yes, No and Cancel; Cancel beyond the set.
const char* timeoutAnswerLabel(UINT style);

// One box: its text and caption, and its layout.
struct BoxContent {
    BoxContent(std::u16string text, std::u16string caption, BoxLayout layout)
        : text(std::move(text)), caption(std::move(caption)), layout(std::move(layout)) {}

    std::u16string text;
    std::u16string caption;
    BoxLayout layout;
    // The prompt's alone: the time left until its timeout answers.
    std::optional<Countdown> countdown;
    // The icon's kind in the user's language, as a screen reader says it.
    std::string iconName;
};

}  // namespace platform
