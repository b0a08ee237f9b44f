// SPDX-License-Identifier: MIT
// A text shown whole, on POSIX: the prompt's boxes show a text of any
// length whole.
#include "platform/report_view.h"

#include "platform/message_box.h"

namespace platform {

void showWholeText(const WCHAR* text, const WCHAR* caption, UINT style) {
    MessageBoxW(nullptr, text, caption, MB_OK | style);
}

}  // namespace platform
