// SPDX-License-Identifier: MIT
// Threads, waiting and sleeping, from Windows.
#include "platform/threads.h"
#include "platform/timeout_answer.h"
#include "platform/win32/timeout_told.h"

#include <atomic>

#include <windows.h>

namespace platform {

namespace {

std::atomic<int32_t> timeoutAnswer = 0;
std::atomic<TimeoutEffect> timeoutEffect = TimeoutEffect::answers;
std::atomic<::DWORD> teller = 0;
// 0 while not told.
std::atomic<int64_t> timeoutEnd = 0;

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

void setTimeoutAnswer(int32_t answerCode, TimeoutEffect effect) {
    timeoutEffect = effect;
    teller = ::GetCurrentThreadId();
    timeoutAnswer = answerCode;
}

void setTimeoutDeadline(DWORD milliseconds) {
    timeoutEnd = milliseconds == INFINITE ? timeoutNeverPasses
                                          : static_cast<int64_t>(::GetTickCount64() + milliseconds);
}

int32_t toldTimeoutAnswer() {
    return timeoutAnswer;
}

TimeoutEffect toldTimeoutEffect() {
    return timeoutEffect;
}

DWORD timeoutTellingThread() {
    return teller;
}

std::optional<int64_t> toldTimeoutEnd() {
    const int64_t end = timeoutEnd;
    if (end == 0) return std::nullopt;
    return end;
}

}  // namespace platform
