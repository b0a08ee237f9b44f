// SPDX-License-Identifier: MIT
#include "app/report/prompt_buttons.h"

#include "app/report/message_text.h"
#include "params/option_grammar.h"
#include "platform/types.h"

namespace {

size_t preselectedIndex(const Parameters& parameters) {
    return static_cast<size_t>(defaultButtonNumber(parameters.defaultButton) - 1);
}

}  // namespace

std::u16string buttonSetName(const Parameters& parameters) {
    return std::u16string(buttonTypeName(parameters.buttonType));
}

std::vector<std::u16string> buttonLabels(const Parameters& parameters) {
    switch (static_cast<platform::UINT>(parameters.buttonType)) {
        case platform::MB_OKCANCEL: return {messageText("OK"), messageText("Cancel")};
        case platform::MB_YESNO: return {messageText("Yes"), messageText("No")};
        case platform::MB_YESNOCANCEL:
            return {messageText("Yes"), messageText("No"), messageText("Cancel")};
        default: return {messageText("OK")};
    }
}

std::u16string preselectedButtonNumber(const Parameters& parameters) {
    return decimalText(static_cast<uint64_t>(defaultButtonNumber(parameters.defaultButton)));
}

bool preselectedButtonExists(const Parameters& parameters) {
    return preselectedIndex(parameters) < buttonLabels(parameters).size();
}

std::u16string answerLabel(int32_t answerCode) {
    switch (answerCode) {
        case platform::IDOK: return messageText("OK");
        case platform::IDYES: return messageText("Yes");
        case platform::IDNO: return messageText("No");
        default: return messageText("Cancel");
    }
}
