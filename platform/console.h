// Standard output and standard error.
#pragma once

#include <string_view>

namespace platform {

// Whether the program has streams that its user reads. A GUI program on
// Windows has none: what it reports, it shows in a message box.
bool hasStandardStreams();

// Write the text in the system's encoding; false when it was not written
// whole, and always on a system without the streams.
bool writeStandardOutput(std::u16string_view text);
bool writeStandardError(std::u16string_view text);

}  // namespace platform
