// SPDX-License-Identifier: MIT
// The layouts of the button sets, the keys of the terminal box and what it
// shows of a text.
#include "platform/posix/terminal/terminal_box_text.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <string>
#include <vector>

#include "platform/types.h"

namespace {

using namespace platform;

std::vector<int> answersOf(const BoxLayout& layout) {
    std::vector<int> answers;
    for (const BoxButton& button : layout.buttons) answers.push_back(button.answer);
    return answers;
}

TEST(BoxLayoutTest, ButtonsInThePlatformsOrderWithTheirCloseAnswer) {
    const struct {
        UINT style;
        std::vector<int> answers;
        size_t preselected;
        std::optional<int> closeAnswer;
    } cases[] = {
        {MB_OK, {IDOK}, 0, IDOK},
        {MB_OK | MB_DEFBUTTON2, {IDOK}, 0, IDOK},  // beyond the set: the first
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, 1, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, 2, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, 1, std::nullopt},
        {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const BoxLayout layout = layoutOfStyle(c.style);
        EXPECT_EQ(answersOf(layout), c.answers) << c.style;
        EXPECT_EQ(layout.preselected, c.preselected) << c.style;
        EXPECT_EQ(layout.closeAnswer, c.closeAnswer) << c.style;
    }
}

TEST(BoxLayoutTest, IconAndTopmostFromTheStyle) {
    EXPECT_EQ(layoutOfStyle(MB_ICONERROR).icon, BoxIcon::error);
    EXPECT_EQ(layoutOfStyle(MB_ICONQUESTION).icon, BoxIcon::question);
    EXPECT_EQ(layoutOfStyle(MB_ICONWARNING).icon, BoxIcon::warning);
    EXPECT_EQ(layoutOfStyle(MB_ICONINFORMATION).icon, BoxIcon::information);
    EXPECT_EQ(layoutOfStyle(MB_OK).icon, BoxIcon::none);
    EXPECT_TRUE(layoutOfStyle(MB_TOPMOST).topmost);
    EXPECT_FALSE(layoutOfStyle(MB_OK).topmost);
}

TEST(BoxLayoutTest, EachAnswerIsNamedByItsButtonsLabel) {
    EXPECT_STREQ(answerLabel(IDOK), "_OK");
    EXPECT_STREQ(answerLabel(IDCANCEL), "_Cancel");
    EXPECT_STREQ(answerLabel(IDYES), "_Yes");
    EXPECT_STREQ(answerLabel(IDNO), "_No");
    EXPECT_EQ(answerLabel(0), nullptr);
}

std::string keyNames(const std::vector<TypedKey>& keys) {
    std::string names;
    for (const TypedKey& k : keys) {
        switch (k.key) {
            case BoxKey::enter: names += "E"; break;
            case BoxKey::next: names += ">"; break;
            case BoxKey::previous: names += "<"; break;
            case BoxKey::escape: names += "X"; break;
            case BoxKey::letter: names += k.letter; break;
        }
    }
    return names;
}

TEST(KeyDecoderTest, BytesBecomeKeys) {
    const struct {
        std::string bytes;
        std::string keys;
    } cases[] = {
        {"\r", "E"},
        {"\n", "E"},
        {"\t", ">"},
        {"\x1b[C", ">"},
        {"\x1bOC", ">"},
        {"\x1b[D", "<"},
        {"\x1b[Z", "<"},
        {"\x1b[1;5C", ">"},
        {"\x1b[A\x1b[B", ""},
        {"Yn", "yn"},
        {"\x1b[15~y", "y"},
        {"\x1bn", "n"},  // Alt and a letter: that letter
        {"\x1bN", "n"},
        {"\x1b"
         "1",
         "X"},                   // Esc, then a key that chooses nothing
        {"\xe3\x81\x82 1", ""},  // other characters choose nothing
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        EXPECT_EQ(keyNames(decoder.feed(c.bytes)), c.keys) << c.bytes;
        EXPECT_FALSE(decoder.pending()) << c.bytes;
    }
}

TEST(KeyDecoderTest, AnEscapeSequenceMayArriveInPiecesAndALoneEscIsEsc) {
    KeyDecoder decoder;
    EXPECT_EQ(keyNames(decoder.feed("\x1b")), "");
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(keyNames(decoder.feed("[")), "");
    EXPECT_EQ(keyNames(decoder.feed("D")), "<");
    EXPECT_EQ(keyNames(decoder.feed("\x1b")), "");
    EXPECT_EQ(keyNames(decoder.flush()), "X");
    EXPECT_FALSE(decoder.pending());
}

TEST(ApplyKeyTest, KeysMoveTheFocusAroundAndChoose) {
    const BoxLayout box = layoutOfStyle(MB_YESNOCANCEL | MB_DEFBUTTON2);
    size_t focus = box.preselected;
    EXPECT_EQ(applyKey(box, focus, {BoxKey::next}), std::nullopt);
    EXPECT_EQ(focus, 2u);
    EXPECT_EQ(applyKey(box, focus, {BoxKey::next}), std::nullopt);
    EXPECT_EQ(focus, 0u);
    EXPECT_EQ(applyKey(box, focus, {BoxKey::previous}), std::nullopt);
    EXPECT_EQ(focus, 2u);
    EXPECT_EQ(applyKey(box, focus, {BoxKey::enter}), IDCANCEL);
    EXPECT_EQ(applyKey(box, focus, {BoxKey::letter, 'y'}), IDYES);
    EXPECT_EQ(focus, 0u);
    EXPECT_EQ(applyKey(box, focus, {BoxKey::letter, 'o'}), std::nullopt);
    EXPECT_EQ(applyKey(box, focus, {BoxKey::escape}), IDCANCEL);
    const BoxLayout yesNo = layoutOfStyle(MB_YESNO);
    EXPECT_EQ(applyKey(yesNo, focus, {BoxKey::escape}), std::nullopt);
    EXPECT_EQ(applyKey(yesNo, focus, {BoxKey::letter, 'n'}), IDNO);
}

TEST(VisibleTextTest, ControlCharactersAreShownNotSent) {
    EXPECT_EQ(visibleText(u"a\tb\nc", true), u"a\tb\nc");
    EXPECT_EQ(visibleText(u"a\nb", false), u"a^Jb");
    EXPECT_EQ(visibleText(u"\x1b[2J\r\x7f\x07", true), u"^[[2J^M^?^G");
    EXPECT_EQ(visibleText(u"\u009b31m\u0085", true), u"<U+009B>31m<U+0085>");
    EXPECT_EQ(visibleText(u"よろしいですか？", true), u"よろしいですか？");
}

TEST(RenderBoxTest, ShowsCaptionSignTextAndMarksTheFocusedButton) {
    const BoxContent box{u"Copy?\nNow", u"Backup\x1b", layoutOfStyle(MB_OKCANCEL | MB_ICONWARNING)};
    const std::string shown = renderBox(box, 1, {}).bytes;
    EXPECT_NE(shown.find("Backup^["), std::string::npos);
    EXPECT_EQ(shown.find("Backup\x1b"), std::string::npos);
    EXPECT_NE(shown.find("(!) Copy?\n    Now\n"), std::string::npos);
    EXPECT_NE(shown.find("  OK  "), std::string::npos);
    EXPECT_NE(shown.find("[ Cancel ]"), std::string::npos);
    EXPECT_NE(shown.find("Esc: Cancel"), std::string::npos);
    EXPECT_EQ(renderBox({u"", u"", layoutOfStyle(MB_YESNO)}, 0, {}).bytes.find("Esc"),
              std::string::npos);
}

// The rows of a drawing as the terminal shows them, and whether each fits.
std::vector<std::string> rowsOf(const Drawing& drawing) {
    std::vector<std::string> rows{""};
    for (const char c : drawing.bytes) {
        if (c == '\n') {
            rows.emplace_back();
        } else {
            rows.back() += c;
        }
    }
    return rows;
}

TEST(RenderBoxTest, WrapsToTheTerminalsWidthAndCountsItsRows) {
    setlocale(LC_CTYPE, "C.UTF-8");
    const BoxContent box{
        u"word word word word\tx\nabcdefghijklmnopqrstuvw\nよろしいですか？よろしいですか？",
        u"A caption too long", layoutOfStyle(MB_YESNOCANCEL | MB_ICONQUESTION)};
    const TerminalShape plain{20, 0, false};
    const Drawing drawing = renderBox(box, 0, plain);
    const std::vector<std::string> rows = rowsOf(drawing);
    EXPECT_EQ(rows.size(), drawing.rows);
    const std::vector<std::string> expected = {
        "A caption too long",
        "(?) word word word ",   // after the last blank that fits
        "    word    x",         // a tab: blanks to the next multiple of 8
        "    abcdefghijklmnop",  // a word longer than the row
        "    qrstuvw",
        "    よろしいですか？",  // two columns each
        "    よろしいですか？", "",
        "Enter: choose",        "Tab, arrows: move",
        "Y/N/C: that button",   "Esc: Cancel",
        "[ Yes ]    No  ",      "  Cancel  ",
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(renderButtons(box.layout, 0, plain).rows, 2u);
}

TEST(RenderBoxTest, ATallTextShowsWhatFitsSaysWhatIsCutAndKeepsTheButtons) {
    std::u16string text;
    for (int i = 1; i <= 40; ++i) text += u"line\n";  // 41 rows, the last one empty
    const BoxContent box{text, u"Tall", layoutOfStyle(MB_OKCANCEL)};
    const struct {
        size_t rows;
        std::string firstRow, cut;
    } cases[] = {
        {50, "Tall", ""},                 // all of it fits
        {12, "Tall", "[34 more lines]"},  // caption, 7 of 41 rows, cut, blank, help, buttons
        {4, "Tall", "[40 more lines]"},   // no help
        {3, "line", "[40 more lines]"},   // neither caption nor help
        {2, "[41 more lines]", "[41 more lines]"},
    };
    for (const auto& c : cases) {
        const Drawing drawing = renderBox(box, 0, {80, c.rows, true});
        const std::vector<std::string> rows = rowsOf(drawing);
        EXPECT_EQ(rows.size(), drawing.rows) << c.rows;
        EXPECT_LE(drawing.rows, c.rows) << c.rows;
        EXPECT_NE(rows.front().find(c.firstRow), std::string::npos) << c.rows;
        EXPECT_NE(rows.back().find("[ OK ]"), std::string::npos) << c.rows;
        const std::string cut = c.cut.empty() ? "more line" : c.cut;
        EXPECT_EQ(drawing.bytes.find(cut) != std::string::npos, !c.cut.empty()) << c.rows;
    }
}

TEST(RenderBoxTest, APlainTerminalGetsNoSequences) {
    const BoxContent box{u"Text", u"Caption", layoutOfStyle(MB_OKCANCEL)};
    EXPECT_EQ(renderBox(box, 1, {0, 0, false}).bytes.find('\x1b'), std::string::npos);
    EXPECT_NE(renderBox(box, 1, {0, 0, true}).bytes.find("\x1b[7m[ Cancel ]"), std::string::npos);
}

}  // namespace
