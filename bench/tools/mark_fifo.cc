// SPDX-License-Identifier: MIT
#include "mark_fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace bench {

MarkFifo::MarkFifo(std::string path) : path_(std::move(path)) {
    unlink(path_.c_str());
    if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + path_);
    // Read and write: the FIFO never reports an end while no mark has come.
    fd_ = open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("cannot open " + path_);
}

MarkFifo::~MarkFifo() {
    close(fd_);
    unlink(path_.c_str());
}

void MarkFifo::handleInput() {
    char buffer[128];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0) received_.append(buffer, static_cast<size_t>(n));
    long long seconds, nanoseconds;
    if (!marked() && received_.find('\n') != std::string::npos &&
        std::sscanf(received_.c_str(), "%lld.%lld", &seconds, &nanoseconds) == 2)
        markNs_ = seconds * 1000000000 + nanoseconds;
}

}  // namespace bench
