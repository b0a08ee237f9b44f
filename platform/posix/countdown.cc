// SPDX-License-Identifier: MIT
#include "platform/posix/countdown.h"

#include <string>

#include "platform/common/countdown_words.h"

namespace platform {

namespace {

// How often an end that is not yet known is looked for.
constexpr int unknownEndPollMs = 50;

}  // namespace

std::optional<int64_t> secondsLeft(const Countdown& countdown, int64_t now) {
    const int64_t end = countdown.end->load();
    if (end <= 0 || end <= now) return std::nullopt;
    return (end - now + 999) / 1000;
}

std::optional<int> millisecondsToNextChange(const Countdown& countdown, int64_t now) {
    const int64_t end = countdown.end->load();
    if (end == 0) return unknownEndPollMs;
    if (end < 0 || end <= now) return std::nullopt;
    const int64_t intoSecond = (end - now) % 1000;
    // Just past the change, so that the new second is the one shown.
    return static_cast<int>(intoSecond == 0 ? 1000 : intoSecond) + 1;
}

std::string countdownText(const Countdown& countdown, std::string_view answer, int64_t seconds) {
    std::string label(answer);
    // "はい(_Y)": the mnemonic in parentheses goes, with them.
    if (label.size() >= 4 && label.compare(label.size() - 4, 2, "(_") == 0 && label.back() == ')') {
        label.resize(label.size() - 4);
    } else if (const size_t mark = label.find('_'); mark != std::string::npos) {
        label.erase(mark, 1);
    }
    return countdownWords(countdown.effect, label, seconds);
}

}  // namespace platform
