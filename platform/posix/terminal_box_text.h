// What the terminal box draws, and the keys it understands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/box_layout.h"
#include "platform/visible_text.h"

namespace platform {

enum class BoxKey { enter, next, previous, escape, letter };

struct TypedKey {
    BoxKey key;
    char letter = 0;  // lower case, for BoxKey::letter
};

// Turns the terminal's bytes into keys: Enter, Tab and Right (next), Left and
// Shift-Tab (previous), Esc, and letters; everything else is dropped.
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

// The whole box, from a fresh line: caption, icon sign and text, a line of
// key help, then the buttons with the focused one marked. The cursor stays
// at the end of the button line.
std::string renderBox(const BoxContent& box, size_t focus);

// Draws the button line again over the last one.
std::string renderButtonLine(const BoxLayout& layout, size_t focus);

}  // namespace platform
