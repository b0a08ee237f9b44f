// SPDX-License-Identifier: MIT
#include "app/answers.h"

#include "platform/types.h"

int defaultAnswerOf(const Parameters& parameters) {
    using namespace platform;
    const int32_t d = parameters.defaultButton;
    if (parameters.buttonType == MB_OK || parameters.buttonType == MB_OKCANCEL) {
        return d == MB_DEFBUTTON1 ? IDOK : IDCANCEL;
    }
    if (d == MB_DEFBUTTON1) return IDYES;
    if (d == static_cast<int32_t>(MB_DEFBUTTON2)) return IDNO;
    return IDCANCEL;
}

std::u16string selectCommand(const Parameters& parameters, int32_t answerCode) {
    switch (answerCode) {
        case platform::IDOK:
        case platform::IDYES: return parameters.command1;
        case platform::IDNO: return parameters.command2;
        default: return {};
    }
}

bool answerHasButton(const Parameters& parameters, int32_t answerCode) {
    using namespace platform;
    const int32_t set = parameters.buttonType;
    switch (answerCode) {
        case IDOK: return set == MB_OK || set == MB_OKCANCEL;
        case IDCANCEL: return set == MB_OKCANCEL || set == MB_YESNOCANCEL;
        case IDYES:
        case IDNO: return set == MB_YESNO || set == MB_YESNOCANCEL;
        default: return false;
    }
}
