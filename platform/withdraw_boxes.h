// SPDX-License-Identifier: MIT
// Once the run has decided, the boxes still open on other threads (the
// prompt after a timeout) are dead: before the deciding thread shows a box of
// its own or hands the command over, they are taken off the screen, and no
// box that another thread asks for later appears. On POSIX their calls never
// return (the process ends without them); on Windows they return 0.
#pragma once

namespace platform {

void withdrawOtherThreadsBoxes();

}  // namespace platform
