// SPDX-License-Identifier: MIT
// Threads, waits and sleeps on POSIX threads.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/threads.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> released{false};

platform::DWORD waitForRelease(void*) {
    while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}

platform::DWORD returnAtOnce(void*) {
    return 0;
}

TEST(ThreadsTest, WaitForAnyEndsWithTheThreadThatReturned) {
    released = false;
    platform::HANDLE threads[2] = {
        platform::CreateThread(nullptr, 0, waitForRelease, nullptr, 0, nullptr),
        platform::CreateThread(nullptr, 0, returnAtOnce, nullptr, 0, nullptr)};
    ASSERT_NE(threads[0], nullptr);
    ASSERT_NE(threads[1], nullptr);
    EXPECT_EQ(platform::WaitForMultipleObjects(2, threads, false, platform::INFINITE), 1u);
    EXPECT_EQ(platform::WaitForMultipleObjects(2, threads, true, 20), 0x102u);  // timed out
    released = true;
    EXPECT_EQ(platform::WaitForMultipleObjects(2, threads, true, platform::INFINITE), 0u);
    EXPECT_TRUE(platform::CloseHandle(threads[1]));
    EXPECT_TRUE(platform::CloseHandle(threads[0]));
}

TEST(ThreadsTest, ANullHandleEndsTheWaitAtOnce) {
    released = false;
    platform::HANDLE threads[2] = {
        nullptr, platform::CreateThread(nullptr, 0, waitForRelease, nullptr, 0, nullptr)};
    EXPECT_EQ(platform::WaitForMultipleObjects(2, threads, false, platform::INFINITE), 0xFFFFFFFFu);
    released = true;
    platform::CloseHandle(threads[1]);
}

TEST(ThreadsTest, ACreationWithoutMemoryFailsWithErrorEight) {
    const size_t impossibleStack = size_t{1} << 50;
    EXPECT_EQ(platform::CreateThread(nullptr, impossibleStack, returnAtOnce, nullptr, 0, nullptr),
              nullptr);
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_NOT_ENOUGH_MEMORY);
}

void ignoreSignal(int) {}

TEST(ThreadsTest, SleepLastsItsWholeTimeDespiteSignals) {
    struct sigaction action {};
    action.sa_handler = ignoreSignal;  // no SA_RESTART: the signal interrupts the sleep
    sigaction(SIGUSR1, &action, nullptr);
    std::atomic<bool> asleep{false};
    const auto start = Clock::now();
    std::thread sleeper([&] {
        asleep = true;
        platform::Sleep(300);
    });
    while (!asleep) std::this_thread::yield();
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pthread_kill(sleeper.native_handle(), SIGUSR1);
    }
    sleeper.join();
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
    signal(SIGUSR1, SIG_DFL);
}

}  // namespace
