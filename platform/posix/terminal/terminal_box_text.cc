// SPDX-License-Identifier: MIT
#include "platform/posix/terminal/terminal_box_text.h"

#include <wchar.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/common/utf8.h"
#include "platform/localized.h"

namespace platform {

namespace {

constexpr const char* bold = "\x1b[1m";
constexpr const char* dim = "\x1b[2m";
constexpr const char* reverse = "\x1b[7m";
constexpr const char* plain = "\x1b[0m";
// The columns between the terminal's tab stops.
constexpr size_t tabStop = 8;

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

char asciiLetterAt(std::string_view text, size_t at) {
    const char c = at < text.size() ? static_cast<char>(text[at] | 0x20) : 0;
    return c >= 'a' && c <= 'z' ? c : 0;
}

// A button's label in the user's language as the terminal shows it, and the
// lower-case letter that chooses it: the one its underscore marks, as GTK
// underlines it, or the English label's where the translation marks none.
struct ShownLabel {
    std::string text;
    char key;
};

ShownLabel shownLabel(const BoxButton& button) {
    ShownLabel shown{localized(button.label), 0};
    const size_t mark = shown.text.find('_');
    if (mark != std::string::npos) {
        shown.text.erase(mark, 1);
        shown.key = asciiLetterAt(shown.text, mark);
    }
    if (!shown.key) {
        const std::string_view english = button.label;
        shown.key = asciiLetterAt(english, english.find('_') + 1);
    }
    return shown;
}

std::string labelOfAnswer(const BoxLayout& layout, int answer) {
    for (const BoxButton& button : layout.buttons) {
        if (button.answer == answer) return shownLabel(button).text;
    }
    return "";
}

// Columns that a character takes on the terminal.
size_t columnsOf(char32_t c) {
    const int width = wcwidth(static_cast<wchar_t>(c));
    return width < 0 ? 1 : static_cast<size_t>(width);
}

// Columns that a UTF-8 text takes on the terminal.
size_t columnsOfText(std::string_view bytes) {
    const std::u16string text = decodeUtf8(bytes);
    size_t columns = 0;
    for (size_t i = 0, length = 1; i < text.size(); i += length) {
        columns += columnsOf(characterAt(text, i, length));
    }
    return columns;
}

// A piece of a line that is kept whole where the line is wrapped.
struct Item {
    std::string bytes;
    size_t columns;
};

Item itemOf(std::string bytes) {
    const size_t columns = columnsOfText(bytes);
    return {std::move(bytes), columns};
}

std::vector<Item> keyHelp(const BoxLayout& layout) {
    std::vector<Item> help = {itemOf(localized("Enter: choose")),
                              itemOf(localized("Tab, arrows: move"))};
    std::string letters;
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        if (i > 0) letters += '/';
        letters += static_cast<char>(shownLabel(layout.buttons[i]).key & ~0x20);
    }
    help.push_back(itemOf(letters + ": " + localized("that button")));
    if (layout.closeAnswer) {
        help.push_back(itemOf("Esc: " + labelOfAnswer(layout, *layout.closeAnswer)));
    }
    return help;
}

// The rows a piece of `columns` columns takes on a terminal `width` wide.
size_t rowsOf(size_t columns, size_t width) {
    return width == 0 || columns <= width ? 1 : (columns + width - 1) / width;
}

// Lines of items, `gap` blanks between two, a new line where the next item
// would pass the terminal's width.
Drawing wrapItems(const std::vector<Item>& items, size_t gap, size_t width) {
    Drawing drawing;
    size_t used = 0;
    for (const Item& item : items) {
        if (drawing.rows == 0) {
            drawing.rows = 1;
        } else if (width != 0 && used + gap + item.columns > width) {
            drawing.bytes += '\n';
            ++drawing.rows;
            used = 0;
        } else {
            drawing.bytes.append(gap, ' ');
            used += gap;
        }
        drawing.bytes += item.bytes;
        drawing.rows += rowsOf(used + item.columns, width) - rowsOf(used, width);
        used += item.columns;
    }
    return drawing;
}

// A text cut into the rows of the terminal: at its line feeds, and where a
// row would pass `width` columns (0: nowhere), after its last blank if it has
// one. Tabs become blanks to the next tab stop. All rows are counted;
// the first `keep` are kept.
struct Rows {
    std::vector<std::u16string> kept;
    size_t count = 0;
};

// Takes a text piece by piece, so that the text need not be held whole.
class RowWrapper {
public:
    RowWrapper(size_t width, size_t keep) : width_(width), keep_(keep) {}

    void feed(std::u16string_view text) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'\n') {
                endRow({}, 0);
            } else if (text[i] == u'\t') {
                for (size_t blanks = tabStop - used_ % tabStop; blanks > 0; --blanks) add(u" ", 1);
            } else {
                size_t length;
                const char32_t c = characterAt(text, i, length);
                add(text.substr(i, length), columnsOf(c));
                i += length - 1;
            }
        }
    }

    Rows finish() {
        endRow({}, 0);
        return std::move(rows_);
    }

private:
    void endRow(std::u16string carried, size_t carriedColumns) {
        if (rows_.count++ < keep_) rows_.kept.push_back(std::move(row_));
        row_ = std::move(carried);
        used_ = lastWordUsed_ = carriedColumns;
        afterBlank_ = 0;
    }

    void add(std::u16string_view character, size_t columns) {
        if (width_ != 0 && used_ > 0 && used_ + columns > width_) {
            // The last word moves on to the next row, unless it is the row.
            const bool wordBreak = lastWordUsed_ < used_;
            const size_t carriedColumns = wordBreak ? lastWordUsed_ : 0;
            std::u16string carried = wordBreak ? row_.substr(afterBlank_) : std::u16string();
            if (wordBreak) row_.resize(afterBlank_);
            endRow(std::move(carried), carriedColumns);
        }
        if (rows_.count < keep_) row_ += character;
        used_ += columns;
        lastWordUsed_ += columns;
        if (character == u" ") {
            afterBlank_ = row_.size();
            lastWordUsed_ = 0;
        }
    }

    size_t width_;
    size_t keep_;
    Rows rows_;
    std::u16string row_;
    size_t used_ = 0;
    size_t afterBlank_ = 0;    // where the row's last word begins,
    size_t lastWordUsed_ = 0;  // and its columns; `used_` when it has no blank
};

// The text made visible and wrapped a piece at a time: a text of any size
// costs the rows that are kept, never a visible copy of it whole.
Rows wrapVisibleText(std::u16string_view text, bool keepLineFeeds, size_t width, size_t keep) {
    constexpr size_t piece = 1 << 16;
    RowWrapper wrapper(width, keep);
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(start + piece, text.size());
        if (end < text.size() && isSurrogatePair(text, end - 1)) ++end;  // a pair stays whole
        wrapper.feed(visibleText(text.substr(start, end - start), keepLineFeeds));
        start = end;
    }
    return wrapper.finish();
}

std::string styled(const char* style, const std::string& bytes, const TerminalShape& shape) {
    return shape.sequences ? style + bytes + plain : bytes;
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
                state_ = State::ground;
                if (std::isalpha(c)) {
                    // Alt and the letter, as a terminal sends it: that
                    // button's key, as Alt and its letter are in a dialog.
                    keys.push_back({BoxKey::letter, static_cast<char>(std::tolower(c))});
                    continue;
                }
                keys.push_back({BoxKey::escape});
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
                if (shownLabel(layout.buttons[i]).key == typed.letter) {
                    focus = i;
                    return layout.buttons[i].answer;
                }
            }
            return std::nullopt;
    }
    return std::nullopt;
}

Drawing renderButtons(const BoxLayout& layout, size_t focus, const TerminalShape& shape,
                      std::string_view countdown) {
    std::vector<Item> buttons;
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        const std::string label = shownLabel(layout.buttons[i]).text;
        const size_t columns = columnsOfText(label) + 4;
        buttons.push_back(i == focus ? Item{styled(reverse, "[ " + label + " ]", shape), columns}
                                     : Item{"  " + label + "  ", columns});
    }
    if (!countdown.empty()) {
        // Without sequences it is drawn over the last one: blanks cover a
        // digit less.
        const std::string shown = std::string(countdown) + (shape.sequences ? "" : "  ");
        buttons.push_back({styled(dim, shown, shape), columnsOfText(shown)});
    }
    return wrapItems(buttons, 2, shape.columns);
}

Drawing renderBox(const BoxContent& box, size_t focus, const TerminalShape& shape,
                  std::string_view countdown) {
    const BoxLayout& layout = box.layout;
    const size_t width = shape.columns;
    const std::string sign = iconSign(layout.icon);
    // The text hangs beside the sign, unless the terminal is too narrow.
    const size_t indent = width == 0 || width > 2 * sign.size() ? sign.size() : 0;
    const size_t keep = shape.rows == 0 ? std::numeric_limits<size_t>::max() : shape.rows;
    const Rows caption = wrapVisibleText(box.caption, false, width, keep);
    const Rows text = wrapVisibleText(box.text, true, width == 0 ? 0 : width - indent, keep);
    const Drawing help = wrapItems(keyHelp(layout), 3, width);
    const Drawing buttons = renderButtons(layout, focus, shape, countdown);

    // What fits: all; or the caption's first row, the key help and as much
    // of the text as leaves room to say what is cut; or less of the rest.
    const auto cutNotice = [](size_t cut) {
        return "[" + std::to_string(cut) + (cut == 1 ? " more line]" : " more lines]");
    };
    const size_t noticeRows = rowsOf(cutNotice(text.count).size(), width);
    size_t captionRows = caption.count;
    size_t helpRows = help.rows + 1;  // a blank row before it
    size_t textRows = text.count;
    const auto rowsLeft = [&] {
        const size_t taken = captionRows + helpRows + buttons.rows + noticeRows;
        return shape.rows > taken ? shape.rows - taken : 0;
    };
    if (shape.rows != 0 && captionRows + textRows + helpRows + buttons.rows > shape.rows) {
        captionRows = std::min<size_t>(captionRows, 1);
        if (rowsLeft() == 0) helpRows = 0;
        if (rowsLeft() == 0) captionRows = 0;
        textRows = std::min(textRows, rowsLeft());
    }

    Drawing drawing;
    const auto addRow = [&](const std::string& row, size_t rows = 1) {
        drawing.bytes += row + "\n";
        drawing.rows += rows;
    };
    for (size_t i = 0; i < captionRows; ++i)
        addRow(styled(bold, encodeUtf8(caption.kept[i]), shape));
    for (size_t i = 0; i < textRows; ++i) {
        const std::string lead = i == 0 ? sign.substr(0, indent) : std::string(indent, ' ');
        addRow(lead + encodeUtf8(text.kept[i]));
    }
    if (textRows < text.count) {
        const std::string notice = cutNotice(text.count - textRows);
        addRow(styled(dim, notice, shape), rowsOf(notice.size(), width));
    }
    if (helpRows > 0) {
        addRow("");
        drawing.bytes += styled(dim, help.bytes, shape) + "\n";
        drawing.rows += help.rows;
    }
    drawing.bytes += buttons.bytes;
    drawing.rows += buttons.rows;
    return drawing;
}

}  // namespace platform
