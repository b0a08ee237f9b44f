// The prompt thread and the timeout thread that race for the run's answer.
#pragma once

#include "params/parameters.h"
#include "platform/types.h"

// The prompt's message-box style: its buttons, default button and icon, topmost.
platform::UINT promptStyle(const Parameters& parameters);

// Each creates its thread and stores the handle, null on failure; a failure is
// shown to the user before the call returns.
void startPromptThread();
void startTimeoutThread();

// Shows the prompt and stores its answer in the run's answer code.
platform::DWORD messageBoxThreadProc(void* parameter);
// Sleeps for the timeout.
platform::DWORD timeoutThreadProc(void* parameter);
