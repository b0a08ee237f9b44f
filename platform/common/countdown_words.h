// SPDX-License-Identifier: MIT
// What a prompt says of its timeout, on every system's prompt: the answer the
// timeout gives and the time left, as people read time ("Yes in 1 h 59 min").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/timeout_answer.h"

namespace platform {

// The time left in the user's language: the seconds under two minutes, then
// the nearest minute, then hours and minutes under two days, then whole days
// ("1 h 59 min", "49 days").
std::string timeLeftWords(int64_t seconds);

// The countdown's line: "Yes in 5 s", "Closes in 6 s, nothing starts".
// `answer` is the answer's label as the box shows it, without its mnemonic.
std::string countdownWords(TimeoutEffect effect, std::string_view answer, int64_t seconds);

}  // namespace platform
