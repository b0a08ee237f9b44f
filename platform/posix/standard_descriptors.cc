// SPDX-License-Identifier: MIT
#include "platform/posix/standard_descriptors.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

void openClosedStandardDescriptors() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one, as all below it are open.
        if (open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY) < 0) return;
    }
}

}  // namespace platform
