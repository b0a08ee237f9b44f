// SPDX-License-Identifier: MIT
// The probe's client of sway's IPC ($SWAYSOCK): sway tells it when a window
// is mapped (the "new" window event, sent when the surface first shows a
// buffer), with no polling.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

class SwayWatch {
public:
    SwayWatch();  // connects to $SWAYSOCK and subscribes; throws when it cannot
    SwayWatch(const SwayWatch&) = delete;
    SwayWatch& operator=(const SwayWatch&) = delete;
    ~SwayWatch();

    int fd() const { return socket_; }
    // Reads what sway sent; records the first new window.
    void handleEvents();
    bool mapped() const { return firstMapNs_ != 0; }
    int64_t firstMapNs() const { return firstMapNs_; }

private:
    void send(uint32_t type, const std::string& payload);

    int socket_;
    std::string pending_;
    int64_t firstMapNs_ = 0;
};

}  // namespace bench
