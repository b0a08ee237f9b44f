// SPDX-License-Identifier: MIT
#include "x_watch.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>

#include <stdexcept>

#include "clock.h"

namespace bench {

namespace {

// A window may vanish between its map and our request; that is no fault here.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

XWatch::XWatch() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("cannot open the X display");
    int event, error, major, minor;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTEST");
    XSetErrorHandler(ignoreXError);
    fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

XWatch::~XWatch() {
    XCloseDisplay(display_);
}

int XWatch::fd() const {
    return ConnectionNumber(display_);
}

void XWatch::handleEvents() {
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display_) &&
            !mapped()) {
            firstMapNs_ = nowNs();
            mappedWindow_ = event.xmap.window;
        }
    }
}

void XWatch::focusMapped() {
    if (!mappedWindow_) return;
    XSetInputFocus(display_, mappedWindow_, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

int64_t XWatch::pressReturn() {
    const KeyCode key = XKeysymToKeycode(display_, XK_Return);
    const int64_t sent = nowNs();
    XTestFakeKeyEvent(display_, key, True, CurrentTime);
    XTestFakeKeyEvent(display_, key, False, CurrentTime);
    XFlush(display_);
    return sent;
}

}  // namespace bench
