// Once the run has decided, the boxes still open on other threads (the
// prompt after a timeout) are dead: before the deciding thread shows a box of
// its own, they are withdrawn, and those asked for later never appear. Their
// calls do not return; the process ends without them.
#pragma once

namespace platform {

void withdrawOtherThreadsBoxes();

}  // namespace platform
