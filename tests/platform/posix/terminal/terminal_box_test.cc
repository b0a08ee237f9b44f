// SPDX-License-Identifier: MIT
// The terminal's boxes on a pseudo-terminal of their own, in a child process
// whose controlling terminal it is.
#include "platform/posix/terminal/terminal_box.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <semaphore.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace {

using platform::BoxContent;
using platform::layoutOfStyle;

[[noreturn]] void fail(const char* why) {
    fprintf(stderr, "%s\n", why);
    _exit(1);
}

// Reads what the terminal shows until `wanted` is among it; false after two
// seconds without it.
bool waitForOutput(int master, std::string_view wanted) {
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd source{master, POLLIN, 0};
        if (poll(&source, 1, 50) <= 0) continue;
        char bytes[4096];
        const ssize_t count = read(master, bytes, sizeof bytes);
        if (count <= 0) return false;
        seen.append(bytes, static_cast<size_t>(count));
        if (seen.find(wanted) != std::string::npos) return true;
    }
    return false;
}

void type(int master, std::string_view keys) {
    if (write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        fail("the keys could not be typed");
    }
}

// Makes a new pseudo-terminal the process's controlling terminal; returns its
// master side.
int takeNewTerminal() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("no pseudo-terminal");
    const winsize size{24, 80, 0, 0};
    ioctl(master, TIOCSWINSZ, &size);
    if (setsid() < 0) fail("no session of its own");
    const int slave = open(ptsname(master), O_RDWR);
    if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) fail("no controlling terminal");
    setenv("TERM", "xterm", 1);
    return master;
}

// Holds the thread that the signal reaches until it is resumed. SIGURG, which
// the terminal's mode leaves alone: it restores the terminal on the signals
// that end a process.
sem_t held;
sem_t resumed;
void holdThread(int) {
    sem_post(&held);
    while (sem_wait(&resumed) != 0) {
    }
}

// The prompt is answered by a key, and before its thread takes the answer the
// run decides on another thread and withdraws the boxes: the withdrawn box
// stays dead, and the deciding thread's own box opens and answers on the
// list that the withdrawal left.
[[noreturn]] void answerThenWithdrawal() {
    const int master = takeNewTerminal();
    sem_init(&held, 0, 0);
    sem_init(&resumed, 0, 0);
    struct sigaction hold {};
    hold.sa_handler = holdThread;
    sigaction(SIGURG, &hold, nullptr);

    static const BoxContent prompt{u"Back up now?", u"Backup",
                                   layoutOfStyle(platform::MB_OKCANCEL)};
    static std::atomic<pid_t> promptThread{0};
    static std::atomic<bool> returned{false};
    std::thread([] {
        promptThread = gettid();
        platform::showTerminalMessageBox(prompt);
        returned = true;
    }).detach();
    if (!waitForOutput(master, "Back up now?")) fail("the prompt was not drawn");
    std::string failure;
    // Once the lock is free again, the prompt's thread waits for its answer.
    platform::terminalBoxesAvailable(failure);
    tgkill(getpid(), promptThread, SIGURG);
    sem_wait(&held);

    type(master, "\r");
    if (!waitForOutput(master, "K")) fail("the key did not answer the prompt");
    platform::terminalBoxesAvailable(failure);  // the key reader is done with it
    platform::withdrawTerminalMessageBoxes();
    sem_post(&resumed);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (returned) fail("the withdrawn prompt returned its answer");

    static const BoxContent failureBox{u"It could not be started.", u"backup",
                                       layoutOfStyle(platform::MB_OK)};
    std::thread typist([&] {
        if (waitForOutput(master, "started.")) type(master, "\r");
    });
    const int answer = platform::showTerminalMessageBox(failureBox);
    typist.join();
    if (answer != platform::IDOK) fail("the deciding thread's box gave no OK");
    _exit(0);
}

TEST(TerminalBoxTest, AnAnswerThatMeetsTheWithdrawalLeavesTheBoxDead) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(answerThenWithdrawal(), testing::ExitedWithCode(0), "");
}

}  // namespace
