// When the run's timeout ends and what it answers, so that the prompt can
// show the time left. The timeout is the one Sleep of a run, on the timeout
// thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// Milliseconds on CLOCK_MONOTONIC at which the Sleep under way ends; 0 while
// none has begun, `neverEnds` once the infinite one has.
constexpr int64_t neverEnds = -1;
std::atomic<int64_t>& timeoutEnd();

// The answer told by setTimeoutAnswer; 0 while none has been told.
int32_t timeoutAnswer();

// Now, in the same milliseconds.
int64_t monotonicMilliseconds();

}  // namespace platform
