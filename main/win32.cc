// SPDX-License-Identifier: MIT
// The Windows entry: the command line after the program's name goes to the run.
#include "app/app_main.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previousInstance, PWSTR commandLine,
                    int showState) {
    return appMain(instance, previousInstance, reinterpret_cast<const char16_t*>(commandLine),
                   showState);
}
