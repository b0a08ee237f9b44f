// SPDX-License-Identifier: MIT
// A file's bytes, as the system reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_read.h"

namespace platform {

// Where a file's bytes go, piece by piece as they are read, so that the
// reader never holds the whole file itself.
class ByteSink {
public:
    // Once, when the file is open: its size at that moment.
    virtual void sizeKnown(uint64_t size) = 0;
    // False when no more bytes are wanted, also when they go past the size.
    virtual bool append(std::string_view bytes) = 0;

protected:
    ~ByteSink() = default;
};

// Hands the bytes of the regular file at `path` to `sink`, in order, up to
// its end or until the sink wants no more; a failure, with its reason, when
// the path names no regular file that can be opened and read. Folders, FIFOs
// and devices are refused, so none can block or feed the reader without end.
// A read error, at the start or part-way, is a file that cannot be read: a
// failure, and what the sink was given is no file's text; so is a file read
// to its end whose size or time of change then differs from the start
// (readChangedWhileRead). What the sink throws (std::bad_alloc) passes
// through, the file closed.
FileRead readRegularFile(const std::u16string& path, ByteSink& sink);

}  // namespace platform
