// SPDX-License-Identifier: MIT
// Shows the program's error messages, one message box each.
#pragma once

#include <string>

#include "platform/types.h"

class MessageReporter {
public:
    MessageReporter(platform::HWND owner, bool enabled) : owner(owner), enabled(enabled) {}

    // A box owned by `owner`, or by the window in the foreground when that is
    // null. Shows nothing, and gives 0, when disabled.
    int show(const std::u16string& text, const std::u16string& caption, platform::UINT style) const;

    // show() with the reporter's own caption.
    int notify(const std::u16string& text, platform::UINT style) const;

    platform::HWND owner;
    // kept by design: every reporter of a run is enabled.
    bool enabled;
    // kept by design: no run sets it, so notify() shows an empty caption, as
    // the thread failures want.
    std::u16string caption;
};
