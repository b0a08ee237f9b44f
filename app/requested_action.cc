// SPDX-License-Identifier: MIT
#include "app/requested_action.h"

#include "params/option_grammar.h"

namespace {

RequestedAction requestOf(std::u16string_view token, bool windowsWords) {
    if (token.find(u'\0') != std::u16string_view::npos) return RequestedAction::run;
    for (const RequestWord& request : requestWords) {
        if ((windowsWords || !request.windowsOnly) && equalsNoCase(token, request.word)) {
            return request.action;
        }
    }
    return RequestedAction::run;
}

}  // namespace

RequestedAction requestedAction(const TokenList& tokens, bool windowsWords) {
    return tokens.empty() ? RequestedAction::run : requestOf(tokens.front(), windowsWords);
}

bool isRequestWord(std::u16string_view token, bool windowsWords) {
    return requestOf(token, windowsWords) != RequestedAction::run;
}

TokenList optionsAfterRequest(const TokenList& tokens) {
    return tokens.empty() ? TokenList() : TokenList(tokens.begin() + 1, tokens.end());
}
