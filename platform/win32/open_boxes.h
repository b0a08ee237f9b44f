// The message boxes that this process has open.
#pragma once

namespace platform {

// Ends the boxes that other threads of this process have open, and keeps any
// from opening afterwards: once the run has decided, the prompt that is still
// up after a timeout can no longer answer, and must not stand beside what
// comes next.
void closeOpenBoxes();

}  // namespace platform
