// SPDX-License-Identifier: MIT
// The prompt's thread, started with the program. The first window of a
// process waits for the window system; under Wine for the desktop's process
// and the display driver, some 15 ms. Started at once, the thread waits for
// it while the parameters are read, and the run's request for a thread of
// that procedure takes it over.
#pragma once

#include "platform/types.h"

namespace platform {

// Starts the thread that platform::CreateThread() gives the first request
// for `procedure` with the defaults (no security attributes, stack size or
// flags). Without that request it waits until the process ends.
void startThreadEarly(LPTHREAD_START_ROUTINE procedure);

}  // namespace platform
