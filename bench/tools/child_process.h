// SPDX-License-Identifier: MIT
// A program the probe starts, in a process group of its own, on the probe's
// terminal settings or on a new pseudo-terminal; ended and reaped with the
// kernel's accounting of what it used.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

class ChildProcess {
public:
    // Starts argv; with a pseudo-terminal slave path it becomes the program's
    // controlling terminal and its standard streams, and the program sees no
    // display. Otherwise standard input and output are /dev/null.
    ChildProcess(const std::vector<std::string>& argv, const std::string& terminalPath);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Becomes readable when the program has ended; -1 once reaped.
    int exitFd() const { return pidFd_; }
    bool reaped() const { return reaped_; }
    // Collects the ended program; call when exitFd is readable.
    void reap();
    // Asks the group to end, then forces it; bounded by graceMs for each step.
    void end(int graceMs);

    int status() const { return status_; }
    const rusage& usage() const { return usage_; }

private:
    bool waitEnded(int timeoutMs);

    pid_t pid_ = -1;
    int pidFd_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    rusage usage_{};
};

}  // namespace bench
