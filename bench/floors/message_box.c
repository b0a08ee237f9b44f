// SPDX-License-Identifier: MIT
/* The floor of a Win32 prompt: one MessageBoxW call. */
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    MessageBoxW(NULL, L"Proceed?", L"Bench", MB_OKCANCEL | MB_ICONQUESTION | MB_TOPMOST);
    return 0;
}
