// SPDX-License-Identifier: MIT
// What the prompt says while its timeout runs ("Yes in 5 s"), on the GTK box
// and the terminal box alike.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/timeout_answer.h"

namespace platform {

struct Countdown {
    // When the timeout ends, in milliseconds on CLOCK_MONOTONIC; 0 while not
    // known, negative for the infinite timeout.
    const std::atomic<int64_t>* end;
    // The English label of the answer that the timeout gives ("_Yes").
    const char* answerLabel;
    // What the timeout does to the box: it answers, or closes it.
    TimeoutEffect effect;
};

// The whole seconds left, rounded up; none while the end is not known, with
// the infinite timeout, and once the end has passed.
std::optional<int64_t> secondsLeft(const Countdown& countdown, int64_t now);

// Milliseconds from `now` until the shown seconds change, or until the end
// is looked at again while it is not known; none once nothing more will
// be shown.
std::optional<int> millisecondsToNextChange(const Countdown& countdown, int64_t now);

// The countdown's words in the user's language ("Yes in 5 s", "Closes in
// 6 s, nothing starts"), with the answer's shown label, its mnemonic left
// out.
std::string countdownText(const Countdown& countdown, std::string_view answer, int64_t seconds);

}  // namespace platform
