// SPDX-License-Identifier: MIT
#include "platform/posix/box_layout.h"

#include "platform/localized.h"

namespace platform {

namespace {

// GTK's own stock labels, which its catalogues translate for its dialogs,
// and the program's own for the terminal.
constexpr BoxButton ok{translatable("_OK"), IDOK};
constexpr BoxButton cancel{translatable("_Cancel"), IDCANCEL};
constexpr BoxButton yes{translatable("_Yes"), IDYES};
constexpr BoxButton no{translatable("_No"), IDNO};

BoxIcon iconOfStyle(UINT style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONERROR: return BoxIcon::error;
        case MB_ICONQUESTION: return BoxIcon::question;
        case MB_ICONEXCLAMATION: return BoxIcon::warning;
        case MB_ICONINFORMATION: return BoxIcon::information;
        default: return BoxIcon::none;
    }
}

}  // namespace

const char* answerLabel(int answer) {
    for (const BoxButton& button : {ok, cancel, yes, no}) {
        if (button.answer == answer) return button.label;
    }
    return nullptr;
}

// A button set this platform does not offer shows the OK button alone; a
// preselected button beyond the set preselects the first.
BoxLayout layoutOfStyle(UINT style) {
    BoxLayout layout{iconOfStyle(style), {}, 0, std::nullopt, (style & MB_TOPMOST) != 0};
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            layout.buttons = {ok, cancel};
            layout.closeAnswer = IDCANCEL;
            break;
        case MB_YESNOCANCEL:
            layout.buttons = {yes, no, cancel};
            layout.closeAnswer = IDCANCEL;
            break;
        case MB_YESNO: layout.buttons = {yes, no}; break;
        default:
            layout.buttons = {ok};
            layout.closeAnswer = IDOK;
            break;
    }
    const size_t preselected = (style & MB_DEFMASK) >> 8;
    if (preselected < layout.buttons.size()) layout.preselected = preselected;
    return layout;
}

}  // namespace platform
