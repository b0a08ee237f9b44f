// SPDX-License-Identifier: MIT
#include "platform/common/countdown_words.h"

#include "platform/common/filled_in.h"
#include "platform/localized.h"

namespace platform {

namespace {

constexpr int64_t minute = 60;
constexpr int64_t hour = 60 * minute;
constexpr int64_t day = 24 * hour;
// Seconds are shown below this, days from the second one on.
constexpr int64_t secondsShownBelow = 2 * minute;
constexpr int64_t daysShownFrom = 2 * day;

std::string number(int64_t value) {
    return std::to_string(value);
}

}  // namespace

std::string timeLeftWords(int64_t seconds) {
    if (seconds < secondsShownBelow) return filledIn(localized("%s s"), {number(seconds)});
    if (seconds >= daysShownFrom) return filledIn(localized("%s days"), {number(seconds / day)});
    const int64_t minutes = (seconds + minute / 2) / minute;
    if (minutes < 60) return filledIn(localized("%s min"), {number(minutes)});
    if (minutes % 60 == 0) return filledIn(localized("%s h"), {number(minutes / 60)});
    return filledIn(localized("%s h %s min"), {number(minutes / 60), number(minutes % 60)});
}

std::string countdownWords(TimeoutEffect effect, std::string_view answer, int64_t seconds) {
    const std::string time = timeLeftWords(seconds);
    switch (effect) {
        case TimeoutEffect::answers: return filledIn(localized("%s in %s"), {answer, time});
        case TimeoutEffect::closesAndNothingStarts:
            return filledIn(localized("Closes in %s, nothing starts"), {time});
        case TimeoutEffect::closes: return filledIn(localized("Closes in %s"), {time});
    }
    return {};
}

}  // namespace platform
