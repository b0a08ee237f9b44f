// Standard output and standard error on Windows. asklet.exe is a GUI program:
// it has no console, and shows its reports in message boxes. The handles
// are used only when something was attached to them, as UTF-8.
#include "platform/console.h"

#include <windows.h>

#include <string>

#include "platform/utf8.h"

namespace platform {

namespace {

bool writeAll(DWORD which, std::u16string_view text) {
    const HANDLE stream = ::GetStdHandle(which);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return false;
    const std::string bytes = encodeUtf8(text);
    DWORD written = 0;
    return ::WriteFile(stream, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr) &&
           written == bytes.size();
}

}  // namespace

bool hasStandardStreams() {
    return false;
}

bool writeStandardOutput(std::u16string_view text) {
    return writeAll(STD_OUTPUT_HANDLE, text);
}

bool writeStandardError(std::u16string_view text) {
    return writeAll(STD_ERROR_HANDLE, text);
}

}  // namespace platform
