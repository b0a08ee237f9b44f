#include "app/requested_action.h"

#include <algorithm>
#include <string_view>

RequestedAction requestedAction(const TokenList& tokens) {
    auto given = [&](std::u16string_view word) {
        return std::find(tokens.begin(), tokens.end(), word) != tokens.end();
    };
    if (given(u"--help") || given(u"-h")) return RequestedAction::help;
    if (given(u"--version")) return RequestedAction::version;
    if (given(u"--check")) return RequestedAction::check;
    return RequestedAction::run;
}
