// SPDX-License-Identifier: MIT
// What the terminal box draws, and the keys it understands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/visible_text.h"
#include "platform/posix/box_layout.h"

namespace platform {

enum class BoxKey { enter, next, previous, escape, letter };

struct TypedKey {
    BoxKey key;
    char letter = 0;  // lower case, for BoxKey::letter
};

// Turns the terminal's bytes into keys: Enter, Tab and Right (next), Left and
// Shift-Tab (previous), Esc, and letters, alone or with Alt (Esc and the
// letter); everything else is dropped.
class KeyDecoder {
public:
    std::vector<TypedKey> feed(std::string_view bytes);
    // Whether an Esc waits to learn if an escape sequence follows it.
    bool pending() const { return state_ != State::ground; }
    // No more bytes came: a waiting Esc was the Esc key.
    std::vector<TypedKey> flush();

private:
    enum class State { ground, escape, controlSequence, singleShift };
    State state_ = State::ground;
};

// Moves `focus` or gives the answer that `typed` chooses in the box; none
// while the box stays open.
std::optional<int> applyKey(const BoxLayout& layout, size_t& focus, TypedKey typed);

// What the terminal is like: its size, where known (0 where not), and
// whether it takes cursor and colour sequences (not so for TERM=dumb).
struct TerminalShape {
    size_t columns = 0;
    size_t rows = 0;
    bool sequences = true;
};

// Bytes to draw and the rows of the terminal that they take.
struct Drawing {
    std::string bytes;
    size_t rows = 0;
};

// The whole box, wrapped to the terminal's width: caption, icon sign and
// text, a line of key help, then the buttons with the focused one marked,
// and the countdown, if any, after them.
// A box taller than the terminal shows as much of the text as fits and says
// how many lines are cut; the buttons always show. The cursor stays at the
// end of the buttons.
Drawing renderBox(const BoxContent& box, size_t focus, const TerminalShape& shape,
                  std::string_view countdown = {});

// The buttons alone, and the countdown, as they end the box.
Drawing renderButtons(const BoxLayout& layout, size_t focus, const TerminalShape& shape,
                      std::string_view countdown = {});

}  // namespace platform
