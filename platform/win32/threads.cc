// SPDX-License-Identifier: MIT
// Threads, waiting and sleeping, from Windows.
#include "platform/threads.h"
#include "platform/timeout_answer.h"
#include "platform/win32/early_thread.h"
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

// The thread started early and what it is to run once it is taken over.
// The lock and the condition wait in the process alone (no call to the
// system's server under Wine).
struct EarlyThread {
    LPTHREAD_START_ROUTINE procedure = nullptr;
    ::HANDLE thread = nullptr;
    ::DWORD id = 0;
    std::atomic<bool> taken = false;
    ::SRWLOCK lock = SRWLOCK_INIT;
    ::CONDITION_VARIABLE handedOver = CONDITION_VARIABLE_INIT;
    bool started = false;  // under the lock
    void* parameter = nullptr;
};
EarlyThread early;

::DWORD WINAPI runEarlyThread(void*) {
    // Under Wine the first call for the desktop waits for its process.
    ::GetDesktopWindow();
    ::AcquireSRWLockExclusive(&early.lock);
    while (!early.started) ::SleepConditionVariableSRW(&early.handedOver, &early.lock, INFINITE, 0);
    ::ReleaseSRWLockExclusive(&early.lock);
    return early.procedure(early.parameter);
}

// The early thread, if it runs `procedure` as asked; its handle then goes to
// the caller.
HANDLE takeEarlyThread(void* securityAttributes, size_t stackSize, LPTHREAD_START_ROUTINE procedure,
                       void* parameter, DWORD creationFlags, DWORD* threadId) {
    if (!early.thread || procedure != early.procedure || securityAttributes || stackSize ||
        creationFlags || early.taken.exchange(true)) {
        return nullptr;
    }
    ::AcquireSRWLockExclusive(&early.lock);
    early.parameter = parameter;
    early.started = true;
    ::ReleaseSRWLockExclusive(&early.lock);
    ::WakeConditionVariable(&early.handedOver);
    if (threadId) *threadId = early.id;
    return early.thread;
}

}  // namespace

void startThreadEarly(LPTHREAD_START_ROUTINE procedure) {
    early.procedure = procedure;
    early.thread = ::CreateThread(nullptr, 0, runEarlyThread, nullptr, 0, &early.id);
}

HANDLE CreateThread(void* securityAttributes, size_t stackSize, LPTHREAD_START_ROUTINE procedure,
                    void* parameter, DWORD creationFlags, DWORD* threadId) {
    if (HANDLE thread = takeEarlyThread(securityAttributes, stackSize, procedure, parameter,
                                        creationFlags, threadId)) {
        return thread;
    }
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
