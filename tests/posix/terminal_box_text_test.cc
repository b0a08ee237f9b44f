// The layouts of the button sets, the keys of the terminal box and what it
// shows of a text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/terminal_box_text.h"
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
        {"\r", "E"},         {"\n", "E"},          {"\t", ">"},
        {"\x1b[C", ">"},     {"\x1bOC", ">"},      {"\x1b[D", "<"},
        {"\x1b[Z", "<"},     {"\x1b[1;5C", ">"},   {"\x1b[A\x1b[B", ""},
        {"Yn", "yn"},        {"\x1b[15~y", "y"},   {"\x1bx", "Xx"},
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

}  // namespace
