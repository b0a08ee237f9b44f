// SPDX-License-Identifier: MIT
// The run's timeout as it told it (platform/timeout_answer.h), for the box's
// countdown.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/timeout_answer.h"

namespace platform {

// The answer told by setTimeoutAnswer; 0 while none has been told.
int32_t toldTimeoutAnswer();
TimeoutEffect toldTimeoutEffect();
// The thread that told it (the run's own, whose boxes are no prompt).
DWORD timeoutTellingThread();

// When the timeout passes, in GetTickCount64() milliseconds; none while it
// has not been told, `timeoutNeverPasses` for the infinite one.
constexpr int64_t timeoutNeverPasses = -1;
std::optional<int64_t> toldTimeoutEnd();

}  // namespace platform
