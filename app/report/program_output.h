// SPDX-License-Identifier: MIT
// Where the program's reports and warnings go on each system.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// A text that the user asked for: on standard output, or, for a program
// without standard streams, in a message box captioned `caption` with the
// `icon` style. False when it could not be written.
bool showReport(const std::u16string& text, const std::u16string& caption, platform::UINT icon);

// Each warning on a line of its own on standard error, after the program's
// name; nowhere for a program without standard streams.
void writeWarnings(const std::u16string& programName, const std::vector<std::u16string>& warnings);
