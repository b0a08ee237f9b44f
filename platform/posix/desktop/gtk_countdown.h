// SPDX-License-Identifier: MIT
// The time left until the prompt answers by itself ("Yes in 5 s"), beside
// its buttons.
#pragma once

#include <gtk/gtk.h>

#include "platform/posix/countdown.h"

namespace platform {

// Adds the countdown to the dialog's row of buttons, on the side away from
// them, as wide as its widest text so that the buttons never move; it shows
// nothing while the end is not known, or with the infinite timeout.
// `answer` is the label of the answer that the timeout gives, as shown.
void addCountdown(GtkDialog* dialog, const Countdown& countdown, const char* answer);

}  // namespace platform
