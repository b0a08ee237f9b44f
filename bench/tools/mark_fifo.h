// SPDX-License-Identifier: MIT
// A FIFO on which another process tells a moment of the monotonic clock, as
// "seconds.nanoseconds": the mark program when it began to run, or a
// compositor's relay when a window was mapped (map_relay.py).
#pragma once

#include <cstdint>
#include <string>

namespace bench {

class MarkFifo {
public:
    explicit MarkFifo(std::string path);  // makes the FIFO anew and holds it open
    MarkFifo(const MarkFifo&) = delete;
    MarkFifo& operator=(const MarkFifo&) = delete;
    ~MarkFifo();

    int fd() const { return fd_; }
    // Reads what arrived; records the first mark.
    void handleInput();
    bool marked() const { return markNs_ != 0; }
    int64_t markNs() const { return markNs_; }

private:
    std::string path_;
    int fd_;
    std::string received_;
    int64_t markNs_ = 0;
};

}  // namespace bench
