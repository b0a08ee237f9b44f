// SPDX-License-Identifier: MIT
// A file's bytes on POSIX. The file is opened before it is looked at, without
// waiting, so that a FIFO or a device put in the place of a regular file can
// neither block the open nor be read; the check is made on what was opened.
#include "platform/file_bytes.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/common/utf8.h"
#include "platform/localized.h"
#include "platform/posix/open_file_bytes.h"
#include "platform/posix/owned_descriptor.h"

namespace platform {

namespace {

FileRead failed(const char* reason) {
    return readFailed(decodeUtf8(reason));
}

// The system's reason for the error that the last call left in errno.
FileRead systemFailure() {
    return failed(strerror(errno));
}

FileRead notRegular(mode_t mode) {
    if (S_ISDIR(mode)) return failed(strerror(EISDIR));
    if (S_ISFIFO(mode)) return failed(localized("a FIFO, not a regular file"));
    if (S_ISCHR(mode) || S_ISBLK(mode)) return failed(localized("a device, not a regular file"));
    return failed(localized("not a regular file"));
}

}  // namespace

FileRead systemPathOf(const std::u16string& path, std::string& nativePath) {
    if (path.empty()) return failed(localized("the path is empty"));
    nativePath = encodeUtf8Escaped(path);
    if (nativePath.find('\0') != std::string::npos) {
        return failed(localized("the path holds a NUL character"));
    }
    // A lone surrogate has no bytes of its own: it would name another file.
    if (decodeUtf8Escaped(nativePath) != path)
        return failed(localized("the path is not valid UTF-8"));
    return {};
}

FileRead readRegularFile(const std::u16string& path, ByteSink& sink) {
    std::string nativePath;
    if (FileRead valid = systemPathOf(path, nativePath); !valid) return valid;
    const OwnedDescriptor file(
        open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file) return systemFailure();
    return readOpenFile(file.get(), sink);
}

FileRead readOpenFile(int descriptor, ByteSink& sink) {
    struct stat status;
    if (fstat(descriptor, &status) != 0) return systemFailure();
    if (!S_ISREG(status.st_mode)) return notRegular(status.st_mode);
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) return systemFailure();
    sink.sizeKnown(static_cast<uint64_t>(status.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t count = read(descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return systemFailure();
        if (count == 0) break;
        if (!sink.append({chunk, static_cast<size_t>(count)})) return {};
    }
    // Written to while it was read, though its end came where the size said.
    struct stat atEnd;
    if (fstat(descriptor, &atEnd) != 0) return systemFailure();
    if (atEnd.st_size != status.st_size || atEnd.st_mtim.tv_sec != status.st_mtim.tv_sec ||
        atEnd.st_mtim.tv_nsec != status.st_mtim.tv_nsec) {
        return readChangedWhileRead();
    }
    return {};
}

}  // namespace platform
