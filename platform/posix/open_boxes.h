// The boxes that are still open when the run has decided.
#pragma once

namespace platform {

// Takes every open box off the screen, before anything else is shown: once
// the run has decided, a prompt still open is dead. Its thread waits on,
// without an answer; a prompt not yet shown is never shown. The calling
// thread goes on showing its own boxes.
void withdrawMessageBoxes();

}  // namespace platform
