// SPDX-License-Identifier: MIT
#include "platform/posix/descriptor_write.h"

#include <errno.h>
#include <unistd.h>

namespace platform {

bool writeBytes(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace platform
