// SPDX-License-Identifier: MIT
// What the program says about itself on standard error. Nobody may be
// reading it (a full pipe) or able to (a broken one): it is written without
// waiting, and what it does not take at once is dropped; the run goes on.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Takes standard error as it was inherited: a pipe, a socket or a terminal
// is written through a descriptor of its own that never blocks. Once, at
// start, before any thread.
void prepareStandardError();

// Writes the bytes without waiting; false when not all were taken.
bool writeStandardErrorBytes(std::string_view bytes);

// Takes the name of the program from the path it was invoked as (a link's
// own name, `backup-ask`), the one the core's lines give too. Once, at
// start, before any thread; until then the name is argv[0]'s.
void nameProgramAfter(const std::string& invokedPath);

// The name that the program was invoked as, as a line shows it.
std::string programName();

// Writes "NAME: text" as one line, every control and bidirectional character
// in it shown as in a box.
void writeDiagnostic(std::string_view text);

// `bytes` as a line shows them: not UTF-8 as U+FFFD, control and
// bidirectional characters visible.
std::string visibleLine(std::string_view bytes);

}  // namespace platform
