// SPDX-License-Identifier: MIT
// The controlling terminal while boxes are drawn on it: its descriptor, the
// key reader's wake pipe, and its mode. Entering the box mode and giving the
// found mode back are each one guarded transition, so that however the
// process ends (the run's end, a signal, a crash) or stops, the terminal is
// left in the mode it was found in.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class BoxModeEntry { entered, ending, unusable };

// Opens /dev/tty and the wake pipe and installs the signal handlers: each
// signal that ends the process restores the terminal first, then takes the
// action it had (the faults too), and each that stops it (Ctrl-Z, a read or
// a mode change from the background) restores it before the stop. False,
// with the reason in `failure`, when the process has no terminal. Once,
// before the other calls.
bool adoptControllingTerminal(std::string& failure);

int terminalDescriptor();

// Whether the terminal takes cursor and colour sequences (not so for
// TERM=dumb or no TERM).
bool terminalTakesSequences();

// The key reader waits on this descriptor too: it gets a byte when the
// process is continued, the terminal resized, or wakeKeyReader is called.
int keyReaderWakeDescriptor();
void wakeKeyReader();

// Puts the terminal in the box mode (keys one by one, no echo, the cursor
// hidden) unless it is in it. A process in the background stops here, as
// any program does that sets a terminal's mode, until it is in the
// foreground. `ending` once the process ends: the mode is not changed again.
BoxModeEntry enterBoxMode();

// Gives the found mode back while the process goes on; `freshLine` ends the
// line that the cursor is on.
void leaveBoxMode(bool freshLine);

bool inBoxMode();

// Sets the box mode again while it lasts: a stop that no handler saw
// (SIGSTOP) lets the shell give the terminal its own mode. False outside it.
bool renewBoxMode();

// Whether the process was continued (SIGCONT) since the last call.
bool takeContinue();

// Writes all the bytes to the terminal; false when it took not all of them.
// Safe in a signal handler.
bool writeToTerminal(std::string_view bytes);

// Whether the terminal was resized since the last call.
bool takeResize();

// Gives the terminal back the mode it had before the first box, with the
// cursor shown and, when a box is still drawn, on a fresh line; from then on
// no box changes the mode. Safe in a signal handler.
void restoreTerminal();

}  // namespace platform
