// Message boxes drawn on the controlling terminal, for runs without a
// display. Boxes of several threads stack: the newest takes the keys, and the
// one below comes back when it is answered.
#pragma once

#include <string>

#include "platform/posix/box_layout.h"

namespace platform {

// Opens the controlling terminal at the first call; false, with the reason in
// `failure`, when the process has none that boxes can use.
bool terminalBoxesAvailable(std::string& failure);

// Shows the box on /dev/tty and waits for its answer; 0 when the process has
// no terminal.
int showTerminalMessageBox(const BoxContent& box);

// Gives the terminal back the mode it had before the first box, with the
// cursor shown and, when a box is still open, on a fresh line. Safe in a
// signal handler; does nothing while no box has changed the terminal.
void restoreTerminal();

}  // namespace platform
