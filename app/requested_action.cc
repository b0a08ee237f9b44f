#include "app/requested_action.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

constexpr std::u16string_view checkWord = u"--check";

}  // namespace

RequestedAction requestedAction(const TokenList& tokens) {
    auto given = [&](std::u16string_view word) {
        return std::find(tokens.begin(), tokens.end(), word) != tokens.end();
    };
    if (given(u"--help") || given(u"-h")) return RequestedAction::help;
    if (given(u"--version")) return RequestedAction::version;
    if (given(checkWord)) return RequestedAction::check;
    return RequestedAction::run;
}

TokenList withoutCheckWords(const TokenList& tokens) {
    TokenList options;
    std::copy_if(tokens.begin(), tokens.end(), std::back_inserter(options),
                 [](const std::u16string& token) { return token != checkWord; });
    return options;
}
