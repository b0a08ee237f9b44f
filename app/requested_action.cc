#include "app/requested_action.h"

#include <utility>

#include "params/option_grammar.h"

namespace {

constexpr std::pair<std::u16string_view, RequestedAction> requestWords[] = {
    {u"--help", RequestedAction::help},
    {u"-help", RequestedAction::help},  // as X programs take it
    {u"-h", RequestedAction::help},
    {u"--version", RequestedAction::version},
    {u"--check", RequestedAction::check},
};
constexpr std::u16string_view helpSwitchWord = u"/?";

RequestedAction requestOf(std::u16string_view token, bool helpSwitch) {
    if (helpSwitch && token == helpSwitchWord) return RequestedAction::help;
    for (const auto& [word, action] : requestWords) {
        if (equalsNoCase(token, word) && token.find(u'\0') == std::u16string_view::npos) {
            return action;
        }
    }
    return RequestedAction::run;
}

}  // namespace

RequestedAction requestedAction(const TokenList& tokens, bool helpSwitch) {
    return tokens.empty() ? RequestedAction::run : requestOf(tokens.front(), helpSwitch);
}

bool isRequestWord(std::u16string_view token, bool helpSwitch) {
    return requestOf(token, helpSwitch) != RequestedAction::run;
}

TokenList optionsAfterRequest(const TokenList& tokens) {
    return tokens.empty() ? TokenList() : TokenList(tokens.begin() + 1, tokens.end());
}
