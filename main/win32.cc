// SPDX-License-Identifier: MIT
// The Windows entry: the command line after the program's name goes to the run.
#include "app/app_main.h"
#include "app/prompt_threads.h"
#include "platform/win32/early_thread.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previousInstance, PWSTR commandLine,
                    int showState) {
    // The prompt's thread waits for the window system while the parameters
    // are read.
    platform::startThreadEarly(messageBoxThreadProc);
    return appMain(instance, previousInstance, reinterpret_cast<const char16_t*>(commandLine),
                   showState);
}
