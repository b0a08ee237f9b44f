// SPDX-License-Identifier: MIT
// For systems without message catalogues: every text stays as it is written.
#include "platform/localized.h"

namespace platform {

const char* localized(const char* english) {
    return english;
}

}  // namespace platform
