// SPDX-License-Identifier: MIT
// The program-wide record of one run.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "app/message_reporter.h"
#include "params/parameter_parser.h"
#include "platform/types.h"

struct AppState {
    std::u16string modulePath;
    platform::HANDLE timeoutThread = nullptr;
    platform::HANDLE promptThread = nullptr;
    // The prompt's owner.
    // kept by design: no run sets it, so the prompt has none.
    platform::HWND ownerWindow = nullptr;
    // The default answer, replaced by the prompt thread when the user answers.
    std::atomic<int32_t> answerCode = 0;
    ParameterParser parser;
    MessageReporter reporter{nullptr, true};
};

// The run's record. It is never destroyed: after a timeout the prompt thread
// may still read it while the process ends.
AppState& appState();
