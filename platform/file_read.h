// SPDX-License-Identifier: MIT
// Whether a file could be read, and if not, why.
#pragma once

#include <string>
#include <utility>

namespace platform {

// A file that could not be read carries the reason, in the user's language:
// the system's own ("No such file or directory", "Permission denied", "Is a
// directory") or why the reader refused it.
struct FileRead {
    bool read = true;
    std::u16string failure;

    explicit operator bool() const { return read; }
};

inline FileRead readFailed(std::u16string reason) {
    return {false, std::move(reason)};
}

// The failure of a file whose text does not fit into the memory that is left.
FileRead readOutOfMemory();

// The failure of a file whose size or content changed while it was read:
// what was read is neither the file as it was nor as it is.
FileRead readChangedWhileRead();

}  // namespace platform
