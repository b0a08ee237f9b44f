// SPDX-License-Identifier: MIT
// The stages of a message box's life that the end of a run can fall into.
#pragma once

namespace platform {

enum class BoxStage {
    registered,    // known to withdrawOtherThreadsBoxes(), about to be created
    initialising,  // created, its buttons and text not yet made
    initialised,   // laid out and kept, about to be shown and run
    recreated,     // destroyed to be shown anew with another start of its text
    shown,         // on screen, about to handle its next message
};

// Called as a box of this thread reaches `stage`. The program goes on at
// once; a build for the tests holds the box there (tests/e2e_suites/win32/held_box.cc),
// so that a timeout can be made to fall into each stage.
void reachedBoxStage(BoxStage stage);

}  // namespace platform
