// SPDX-License-Identifier: MIT
// The run's timeout as the prompt tells it: the answer the run takes when the
// timeout passes before the user answers, what that does to the box, and when
// it passes. The run tells them in the open, so that a prompt that counts
// down never has to guess them.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

// What the timeout does to the box.
enum class TimeoutEffect {
    // It presses a button the box has.
    answers,
    // It closes the box with an answer that has no button there (a third
    // preselected button on a Yes/No box), and nothing starts.
    closesAndNothingStarts,
    // The same where the run never starts anything: only the closing is told.
    closes,
};

// Told before the prompt is shown.
void setTimeoutAnswer(int32_t answerCode, TimeoutEffect effect);

// Told as the timeout thread starts to sleep: the timeout passes
// `milliseconds` from now, or never with INFINITE.
void setTimeoutDeadline(DWORD milliseconds);

}  // namespace platform
