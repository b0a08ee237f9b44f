#include "platform/posix/terminal_box_text.h"

#include <cctype>

#include "platform/utf8.h"

namespace platform {

namespace {

constexpr const char* bold = "\x1b[1m";
constexpr const char* dim = "\x1b[2m";
constexpr const char* reverse = "\x1b[7m";
constexpr const char* plain = "\x1b[0m";

const char* iconSign(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::error: return "(x) ";
        case BoxIcon::question: return "(?) ";
        case BoxIcon::warning: return "(!) ";
        case BoxIcon::information: return "(i) ";
        case BoxIcon::none: break;
    }
    return "";
}

char firstLetter(const BoxButton& button) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(button.label[0])));
}

const char* labelOfAnswer(const BoxLayout& layout, int answer) {
    for (const BoxButton& button : layout.buttons) {
        if (button.answer == answer) return button.label;
    }
    return "";
}

std::string keyHelp(const BoxLayout& layout) {
    std::string help = "Enter: choose   Tab, arrows: move   ";
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        if (i > 0) help += '/';
        help += layout.buttons[i].label[0];
    }
    help += ": that button";
    if (layout.closeAnswer) {
        help += "   Esc: ";
        help += labelOfAnswer(layout, *layout.closeAnswer);
    }
    return help;
}

}  // namespace

std::vector<TypedKey> KeyDecoder::feed(std::string_view bytes) {
    std::vector<TypedKey> keys;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        switch (state_) {
            case State::escape:
                if (c == '[') {
                    state_ = State::controlSequence;
                    continue;
                }
                if (c == 'O') {
                    state_ = State::singleShift;
                    continue;
                }
                keys.push_back({BoxKey::escape});
                state_ = State::ground;
                break;  // the byte begins a key of its own
            case State::controlSequence:
                if (c >= 0x40 && c <= 0x7E) {
                    if (c == 'C') keys.push_back({BoxKey::next});
                    if (c == 'D' || c == 'Z') keys.push_back({BoxKey::previous});
                    state_ = State::ground;
                }
                continue;
            case State::singleShift:
                if (c == 'C') keys.push_back({BoxKey::next});
                if (c == 'D') keys.push_back({BoxKey::previous});
                if (c == 'M') keys.push_back({BoxKey::enter});
                state_ = State::ground;
                continue;
            case State::ground: break;
        }
        if (c == 0x1B) {
            state_ = State::escape;
        } else if (c == '\r' || c == '\n') {
            keys.push_back({BoxKey::enter});
        } else if (c == '\t') {
            keys.push_back({BoxKey::next});
        } else if (std::isalpha(c)) {
            keys.push_back({BoxKey::letter, static_cast<char>(std::tolower(c))});
        }
    }
    return keys;
}

std::vector<TypedKey> KeyDecoder::flush() {
    const bool escapeWaiting = state_ == State::escape;
    state_ = State::ground;
    if (escapeWaiting) return {{BoxKey::escape}};
    return {};
}

std::optional<int> applyKey(const BoxLayout& layout, size_t& focus, TypedKey typed) {
    const size_t count = layout.buttons.size();
    switch (typed.key) {
        case BoxKey::enter: return layout.buttons[focus].answer;
        case BoxKey::next: focus = (focus + 1) % count; return std::nullopt;
        case BoxKey::previous: focus = (focus + count - 1) % count; return std::nullopt;
        case BoxKey::escape: return layout.closeAnswer;
        case BoxKey::letter:
            for (size_t i = 0; i < count; ++i) {
                if (firstLetter(layout.buttons[i]) == typed.letter) {
                    focus = i;
                    return layout.buttons[i].answer;
                }
            }
            return std::nullopt;
    }
    return std::nullopt;
}

std::string renderBox(const BoxContent& box, size_t focus) {
    const BoxLayout& layout = box.layout;
    std::string out = "\r\n";
    out += bold + encodeUtf8(visibleText(box.caption, false)) + plain + "\n";
    const std::string sign = iconSign(layout.icon);
    const std::string indent(sign.size(), ' ');
    const std::string text = encodeUtf8(visibleText(box.text, true));
    out += sign;
    for (const char c : text) {
        out += c;
        if (c == '\n') out += indent;
    }
    out += "\n\n";
    out += dim + keyHelp(layout) + plain + "\n";
    return out + renderButtonLine(layout, focus);
}

std::string renderButtonLine(const BoxLayout& layout, size_t focus) {
    std::string line = "\r\x1b[2K";
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        const std::string label = layout.buttons[i].label;
        line +=
            i == focus ? std::string(reverse) + "[ " + label + " ]" + plain : "  " + label + "  ";
        line += "  ";
    }
    return line;
}

}  // namespace platform
