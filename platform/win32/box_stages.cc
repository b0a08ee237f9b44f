// SPDX-License-Identifier: MIT
#include "platform/win32/box_stages.h"

namespace platform {

void reachedBoxStage(BoxStage) {}

}  // namespace platform
