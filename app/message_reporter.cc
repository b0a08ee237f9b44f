// SPDX-License-Identifier: MIT
#include "app/message_reporter.h"

#include "platform/message_box.h"

int MessageReporter::show(const std::u16string& text, const std::u16string& caption,
                          platform::UINT style) const {
    if (!enabled) return 0;
    const platform::HWND boxOwner = owner ? owner : platform::GetForegroundWindow();
    return platform::MessageBoxW(boxOwner, text.c_str(), caption.c_str(), style);
}

int MessageReporter::notify(const std::u16string& text, platform::UINT style) const {
    return show(text, caption, style);
}
