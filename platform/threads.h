// SPDX-License-Identifier: MIT
// Threads, waiting and sleeping.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace platform {

// Starts `procedure(parameter)` at once; the handle is signalled when the
// procedure returns. Null on failure, with the reason in GetLastError().
HANDLE CreateThread(void* securityAttributes, size_t stackSize, LPTHREAD_START_ROUTINE procedure,
                    void* parameter, DWORD creationFlags, DWORD* threadId);

// The error code of the calling thread's last failed call.
DWORD GetLastError();

// Waits until one (`waitAll` false) or all of the handles are signalled, or
// `milliseconds` have passed; INFINITE waits without a limit.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

BOOL CloseHandle(HANDLE handle);

// INFINITE never returns.
void Sleep(DWORD milliseconds);

}  // namespace platform
