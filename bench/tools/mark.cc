// SPDX-License-Identifier: MIT
// The program that a prompt starts: it writes the moment it began to run, as
// "seconds.nanoseconds" of the monotonic clock, to the FIFO it is given.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "clock.h"

int main(int argc, char** argv) {
    const int64_t started = bench::nowNs();
    if (argc < 2) {
        std::fprintf(stderr, "usage: mark FIFO\n");
        return 2;
    }
    // The probe holds the FIFO open, so a writer never waits for a reader.
    const int fd = open(argv[1], O_WRONLY | O_NONBLOCK);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    dprintf(fd, "%lld.%09lld\n", static_cast<long long>(started / 1000000000),
            static_cast<long long>(started % 1000000000));
    close(fd);
    return 0;
}
