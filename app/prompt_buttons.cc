#include "app/prompt_buttons.h"

#include "app/message_text.h"
#include "params/option_grammar.h"
#include "platform/types.h"

namespace {

size_t preselectedIndex(const Parameters& parameters) {
    switch (static_cast<platform::UINT>(parameters.defaultButton)) {
        case platform::MB_DEFBUTTON2: return 1;
        case platform::MB_DEFBUTTON3: return 2;
        default: return 0;
    }
}

}  // namespace

std::u16string buttonSetName(const Parameters& parameters) {
    using namespace value_names;
    switch (static_cast<platform::UINT>(parameters.buttonType)) {
        case platform::MB_OKCANCEL: return std::u16string(okCancel);
        case platform::MB_YESNO: return std::u16string(yesNo);
        case platform::MB_YESNOCANCEL: return std::u16string(yesNoCancel);
        default: return std::u16string(ok);
    }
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
    return std::u16string(1, static_cast<char16_t>(u'1' + preselectedIndex(parameters)));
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
