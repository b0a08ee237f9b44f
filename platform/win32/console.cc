// Standard output and standard error on Windows. asklet.exe is a GUI program:
// it has no console, so it shows its reports in message boxes and writes
// nothing to the streams.
#include "platform/console.h"

namespace platform {

bool hasStandardStreams() {
    return false;
}

bool writeStandardOutput(std::u16string_view) {
    return false;
}

bool writeStandardError(std::u16string_view) {
    return false;
}

}  // namespace platform
