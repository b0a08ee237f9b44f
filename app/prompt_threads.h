// SPDX-License-Identifier: MIT
// The prompt thread and the timeout thread that race for the run's answer.
#pragma once

#include <cstdint>

#include "params/parameters.h"
#include "platform/timeout_answer.h"
#include "platform/types.h"

// The prompt's message-box style: its buttons, default button and icon, topmost.
platform::UINT promptStyle(const Parameters& parameters);

// Each creates its thread and stores the handle, null on failure; a failure is
// shown to the user before the call returns.
void startPromptThread();
void startTimeoutThread();

// What a timeout that passes before the prompt is on screen does.
enum class UnseenPrompt {
    // It gives its answer all the same: a run goes on without its person.
    timeoutAnswers,
    // It waits until the box is on screen (then the timeout answers) or the
    // prompt thread answers, 0 when it could not show the box: nobody who
    // could not be asked is answered for.
    awaited,
};

// The race of one prompt: stores the default answer, tells the platform the
// timeout (`withoutButton`: what a timeout that gives an answer the box has
// no button for does to it), starts the two threads and waits for the first
// to end, with `unseen` for a timeout that comes first. Neither thread is
// stopped.
struct RaceResult {
    int32_t answerCode;
    bool promptStarted;  // false: the prompt thread could not be created
    bool raced;          // false: neither thread could be, and nothing was waited for
};
RaceResult raceForAnswer(platform::TimeoutEffect withoutButton, UnseenPrompt unseen);

// Shows the prompt and stores its answer in the run's answer code.
platform::DWORD messageBoxThreadProc(void* parameter);
// Sleeps for the timeout.
platform::DWORD timeoutThreadProc(void* parameter);
