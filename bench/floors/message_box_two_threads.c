/* SPDX-License-Identifier: MIT */
/* The floor of a Win32 prompt with the run's two threads: the box on a
   thread of its own, a second thread asleep until the timeout, and the main
   thread waiting for either, as asklet.exe runs. */
#include <windows.h>

static DWORD WINAPI showBox(void* unused) {
    (void)unused;
    MessageBoxW(NULL, L"Proceed?", L"Bench", MB_OKCANCEL | MB_ICONQUESTION | MB_TOPMOST);
    return 0;
}

static DWORD WINAPI sleepForever(void* unused) {
    (void)unused;
    Sleep(INFINITE);
    return 0;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    HANDLE threads[2];
    threads[0] = CreateThread(NULL, 0, showBox, NULL, 0, NULL);
    threads[1] = CreateThread(NULL, 0, sleepForever, NULL, 0, NULL);
    if (!threads[0] || !threads[1]) return 1;
    WaitForMultipleObjects(2, threads, FALSE, INFINITE);
    return 0;
}
