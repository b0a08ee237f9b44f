// SPDX-License-Identifier: MIT
// The monotonic clock that every bench tool reads, so that times taken in
// different processes compare.
#pragma once

#include <time.h>

#include <cstdint>

namespace bench {

inline int64_t nowNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

inline double msBetween(int64_t fromNs, int64_t toNs) {
    return (toNs - fromNs) / 1e6;
}

}  // namespace bench
