// SPDX-License-Identifier: MIT
// Standard output and standard error on Windows. asklet.exe is a GUI program:
// it has no console, so it shows its reports in message boxes and writes
// nothing to the streams, unless a script's question reaches for them: then
// the handles it was started with (a pipe, a file), or the console of the
// program that started it.
#include "platform/console.h"

#include <string>

#include <windows.h>

#include "platform/common/utf8.h"

namespace platform {

namespace {

struct Streams {
    HANDLE output = nullptr;
    HANDLE error = nullptr;
};

Streams& streams() {
    static Streams reached;
    return reached;
}

// A handle the program was started with that leads somewhere: a GUI program
// started from a console inherits none, and one started with a closed stream
// may hold an invalid handle.
HANDLE startedWith(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
    return GetFileType(handle) == FILE_TYPE_UNKNOWN ? nullptr : handle;
}

HANDLE parentConsole() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return nullptr;
    HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    return console == INVALID_HANDLE_VALUE ? nullptr : console;
}

// A console takes UTF-16 as it is; a pipe or a file gets UTF-8.
bool writeTo(HANDLE handle, std::u16string_view text) {
    if (!handle) return false;
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(handle, &mode)) {
        return WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(text.data()),
                             static_cast<DWORD>(text.size()), &written, nullptr) &&
               written == text.size();
    }
    const std::string bytes = encodeUtf8(text);
    return WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

}  // namespace

bool hasStandardStreams() {
    return streams().error != nullptr;
}

bool writeStandardOutput(std::u16string_view text) {
    return writeTo(streams().output, text);
}

bool writeStandardError(std::u16string_view text) {
    return writeTo(streams().error, text);
}

bool reachStandardStreams() {
    Streams& reached = streams();
    reached.output = startedWith(STD_OUTPUT_HANDLE);
    reached.error = startedWith(STD_ERROR_HANDLE);
    if (!reached.output || !reached.error) {
        if (HANDLE console = parentConsole()) {
            if (!reached.output) reached.output = console;
            if (!reached.error) reached.error = console;
        }
    }
    return reached.error != nullptr;
}

}  // namespace platform
