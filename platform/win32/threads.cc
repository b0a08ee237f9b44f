// Threads, waiting and sleeping, from Windows.
#include "platform/threads.h"
#include "platform/timeout_answer.h"

#include <windows.h>

namespace platform {

namespace {

// The procedure and its parameter, handed to the new thread.
struct ThreadStart {
    LPTHREAD_START_ROUTINE procedure;
    void* parameter;
};

// Windows' thread procedure has its own calling convention and types; this
// one calls the system's procedure in it.
::DWORD WINAPI runThread(void* start) {
    const ThreadStart copy = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    return copy.procedure(copy.parameter);
}

}  // namespace

HANDLE CreateThread(void* securityAttributes, size_t stackSize, LPTHREAD_START_ROUTINE procedure,
                    void* parameter, DWORD creationFlags, DWORD* threadId) {
    auto* start = new ThreadStart{procedure, parameter};
    ::DWORD id = 0;
    HANDLE thread = ::CreateThread(static_cast<SECURITY_ATTRIBUTES*>(securityAttributes), stackSize,
                                   runThread, start, creationFlags, &id);
    if (!thread) {
        const ::DWORD error = ::GetLastError();
        delete start;
        ::SetLastError(error);
        return nullptr;
    }
    if (threadId) *threadId = id;
    return thread;
}

DWORD GetLastError() {
    return ::GetLastError();
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    return ::WaitForMultipleObjects(count, handles, waitAll, milliseconds);
}

BOOL CloseHandle(HANDLE handle) {
    return ::CloseHandle(handle);
}

void Sleep(DWORD milliseconds) {
    ::Sleep(milliseconds);
}

// Windows' own box shows no countdown, so nothing here names the answer.
void setTimeoutAnswer(int32_t, TimeoutEffect) {}

void setTimeoutDeadline(DWORD) {}

}  // namespace platform
