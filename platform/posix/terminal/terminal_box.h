// SPDX-License-Identifier: MIT
// Message boxes drawn on the controlling terminal, for runs without a
// display. Boxes of several threads stack: the newest takes the keys, and the
// one below comes back when it is answered. The terminal's mode is kept in
// terminal_mode.h.
#pragma once

#include <string>

#include "platform/posix/box_layout.h"

namespace platform {

// Opens the controlling terminal at the first call; false, with the reason in
// `failure` (a phrase such as "no terminal (...)"), when the process has none
// that boxes can use.
bool terminalBoxesAvailable(std::string& failure);

// Shows the box on /dev/tty and waits for its answer; 0 when the process has
// no terminal.
int showTerminalMessageBox(const BoxContent& box);

// Takes the open boxes off the terminal: they stay unanswered, and their
// threads wait on. From then on only the calling thread shows boxes; those
// of the others wait on without being drawn.
void withdrawTerminalMessageBoxes();

}  // namespace platform
