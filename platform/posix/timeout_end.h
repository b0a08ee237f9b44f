// SPDX-License-Identifier: MIT
// When the run's timeout ends and what it answers, as the run told them
// (platform/timeout_answer.h), so that the prompt can show the time left.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/timeout_answer.h"

namespace platform {

// Milliseconds on CLOCK_MONOTONIC at which the timeout ends; 0 while it has
// not begun, `neverEnds` once the infinite one has.
constexpr int64_t neverEnds = -1;
std::atomic<int64_t>& timeoutEnd();

// The answer told by setTimeoutAnswer; 0 while none has been told.
int32_t timeoutAnswer();
TimeoutEffect timeoutEffect();

// Now, in the same milliseconds.
int64_t monotonicMilliseconds();

}  // namespace platform
