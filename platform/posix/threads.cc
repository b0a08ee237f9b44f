// SPDX-License-Identifier: MIT
// Threads of the system library on POSIX threads.
#include "platform/threads.h"

#include "platform/posix/timeout_end.h"
#include "platform/timeout_answer.h"

#include <errno.h>
#include <limits.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

namespace platform {

namespace {

constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;

thread_local DWORD lastError = 0;

// Guards the `ended` mark of every thread and is notified at each end. Never
// destroyed: detached threads may still end while the process exits.
struct Ends {
    std::mutex mutex;
    std::condition_variable signalled;
};

Ends& ends() {
    static Ends* const instance = new Ends;
    return *instance;
}

// A thread handle. It is shared by the thread and the handle's holder and is
// freed when both have let go of it.
struct ThreadObject {
    LPTHREAD_START_ROUTINE procedure;
    void* parameter;
    bool ended = false;
    std::atomic<int> holders{2};
};

void release(ThreadObject* thread) {
    if (thread->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete thread;
}

void* runThread(void* object) {
    auto* thread = static_cast<ThreadObject*>(object);
    thread->procedure(thread->parameter);
    {
        std::lock_guard lock(ends().mutex);
        thread->ended = true;
    }
    ends().signalled.notify_all();
    release(thread);
    return nullptr;
}

DWORD errorOfErrno(int error) {
    switch (error) {
        case EAGAIN:
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case EPERM: return ERROR_ACCESS_DENIED;
        default: return static_cast<DWORD>(error);
    }
}

HANDLE failCreation(int error) {
    lastError = errorOfErrno(error);
    return nullptr;
}

}  // namespace

// The thread runs at once and detached; its handle, not a join, tells its end.
HANDLE CreateThread(void*, size_t stackSize, LPTHREAD_START_ROUTINE procedure, void* parameter,
                    DWORD, DWORD* threadId) {
    auto* thread = new (std::nothrow) ThreadObject{procedure, parameter};
    if (!thread) return failCreation(ENOMEM);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    int error = 0;
    if (stackSize != 0) {
        error =
            pthread_attr_setstacksize(&attributes, std::max<size_t>(stackSize, PTHREAD_STACK_MIN));
    }
    pthread_t id;
    if (error == 0) error = pthread_create(&id, &attributes, runThread, thread);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        delete thread;
        return failCreation(error);
    }
    if (threadId) {
        static std::atomic<DWORD> nextThreadId{1};
        *threadId = nextThreadId++;
    }
    return thread;
}

DWORD GetLastError() {
    return lastError;
}

// A null handle ends the wait at once, with WAIT_FAILED, as an invalid handle
// does on Windows.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    const HANDLE* const end = handles + count;
    if (count == 0 || std::find(handles, end, nullptr) != end) {
        lastError = ERROR_INVALID_HANDLE;
        return WAIT_FAILED;
    }
    auto ended = [](HANDLE handle) { return static_cast<ThreadObject*>(handle)->ended; };
    auto done = [&] {
        return waitAll ? std::all_of(handles, end, ended) : std::any_of(handles, end, ended);
    };
    std::unique_lock lock(ends().mutex);
    if (milliseconds == INFINITE) {
        ends().signalled.wait(lock, done);
    } else if (!ends().signalled.wait_for(lock, std::chrono::milliseconds(milliseconds), done)) {
        return WAIT_TIMEOUT;
    }
    if (waitAll) return WAIT_OBJECT_0;
    return WAIT_OBJECT_0 + static_cast<DWORD>(std::find_if(handles, end, ended) - handles);
}

BOOL CloseHandle(HANDLE handle) {
    if (!handle) {
        lastError = ERROR_INVALID_HANDLE;
        return false;
    }
    release(static_cast<ThreadObject*>(handle));
    return true;
}

std::atomic<int64_t>& timeoutEnd() {
    static std::atomic<int64_t> end{0};
    return end;
}

namespace {

std::atomic<int32_t>& toldTimeoutAnswer() {
    static std::atomic<int32_t> answer{0};
    return answer;
}

std::atomic<TimeoutEffect>& toldTimeoutEffect() {
    static std::atomic<TimeoutEffect> effect{TimeoutEffect::answers};
    return effect;
}

}  // namespace

void setTimeoutAnswer(int32_t answerCode, TimeoutEffect effect) {
    toldTimeoutEffect() = effect;
    toldTimeoutAnswer() = answerCode;
}

int32_t timeoutAnswer() {
    return toldTimeoutAnswer();
}

TimeoutEffect timeoutEffect() {
    return toldTimeoutEffect();
}

void setTimeoutDeadline(DWORD milliseconds) {
    timeoutEnd() = milliseconds == INFINITE ? neverEnds : monotonicMilliseconds() + milliseconds;
}

int64_t monotonicMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Sleeps the whole time: a signal that interrupts the sleep does not end it.
void Sleep(DWORD milliseconds) {
    if (milliseconds == INFINITE) {
        for (;;) pause();
    }
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000;
    if (deadline.tv_nsec >= 1000000000) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

}  // namespace platform
