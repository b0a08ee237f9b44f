// The controlling terminal's mode while boxes are drawn on it. Entering the
// box mode and giving the found mode back are each one guarded transition,
// so that however the process ends (the run's end, a signal) the terminal is
// left in the mode it was found in.
#pragma once

#include <string_view>

namespace platform {

enum class BoxModeEntry { entered, ending, unusable };

// Takes the opened terminal and installs the signal handlers: the signals
// that end the process restore the terminal first, Ctrl-Z restores it before
// the process stops. `wake` gets a byte when the process is continued or
// the terminal resized. Once, before the other calls; `sequences` tells
// whether the terminal takes cursor and colour sequences.
void adoptTerminal(int terminal, int wake, bool sequences);

// Puts the terminal in the box mode (keys one by one, no echo, the cursor
// hidden) unless it is in it. A process in the background stops here, as
// any program does that sets a terminal's mode, until it is in the
// foreground. `ending` once the process ends: the mode is not changed again.
BoxModeEntry enterBoxMode();

// Gives the found mode back while the process goes on; `freshLine` ends the
// line that the cursor is on.
void leaveBoxMode(bool freshLine);

bool inBoxMode();

// Writes all the bytes to the terminal. Safe in a signal handler.
void writeToTerminal(std::string_view bytes);

// Whether the terminal was resized since the last call.
bool takeResize();

// Gives the terminal back the mode it had before the first box, with the
// cursor shown and, when a box is still drawn, on a fresh line; from then on
// no box changes the mode. Safe in a signal handler.
void restoreTerminal();

}  // namespace platform
