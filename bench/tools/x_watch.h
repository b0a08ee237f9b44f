// SPDX-License-Identifier: MIT
// The probe's own X client: it is told by the server when a top-level window
// is mapped (substructure events of the root window, no polling), and it can
// focus that window and press a key through the XTEST extension.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace bench {

class XWatch {
public:
    XWatch();  // opens $DISPLAY; throws when it cannot
    XWatch(const XWatch&) = delete;
    XWatch& operator=(const XWatch&) = delete;
    ~XWatch();

    int fd() const;
    // Reads what the server sent; records the first map of a top-level window.
    void handleEvents();
    bool mapped() const { return firstMapNs_ != 0; }
    int64_t firstMapNs() const { return firstMapNs_; }

    // Gives the first mapped window the keyboard focus (there is no window
    // manager to do it).
    void focusMapped();
    // Presses and releases Return; returns the moment the press was sent.
    int64_t pressReturn();

private:
    Display* display_;
    Window mappedWindow_ = 0;
    int64_t firstMapNs_ = 0;
};

}  // namespace bench
