// SPDX-License-Identifier: MIT
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace bench {

namespace {

[[noreturn]] void execInChild(const std::vector<std::string>& argv, const std::string& terminal) {
    if (terminal.empty()) {
        setpgid(0, 0);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
    } else {
        setsid();
        const int tty = open(terminal.c_str(), O_RDWR);
        if (tty < 0) _exit(126);
        ioctl(tty, TIOCSCTTY, 0);
        dup2(tty, 0);
        dup2(tty, 1);
        dup2(tty, 2);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& terminalPath) {
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) execInChild(argv, terminalPath);
    if (terminalPath.empty()) setpgid(pid_, pid_);  // no race with an early end()
    pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (pidFd_ < 0) throw std::runtime_error("pidfd_open failed");
}

ChildProcess::~ChildProcess() {
    end(1000);
    if (pidFd_ >= 0) close(pidFd_);
}

void ChildProcess::reap() {
    if (reaped_) return;
    wait4(pid_, &status_, 0, &usage_);
    reaped_ = true;
    close(pidFd_);
    pidFd_ = -1;
}

bool ChildProcess::waitEnded(int timeoutMs) {
    pollfd p{pidFd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    reap();
    return true;
}

void ChildProcess::end(int graceMs) {
    if (reaped_) return;
    kill(-pid_, SIGTERM);
    if (waitEnded(graceMs)) return;
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    waitEnded(graceMs);
}

}  // namespace bench
