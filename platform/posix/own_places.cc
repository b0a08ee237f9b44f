// SPDX-License-Identifier: MIT
// Compiled twice: with ASKLET_BUILD_TREE_FOLDER for the program run in the
// build tree, without it for the one that is installed.
#include "platform/posix/own_places.h"

namespace platform {

const char* installedModuleFolder() {
    return ASKLET_INSTALLED_MODULE_FOLDER;
}

const char* installedLocaleFolder() {
    return ASKLET_INSTALLED_LOCALE_FOLDER;
}

const char* buildTreeFolder() {
#ifdef ASKLET_BUILD_TREE_FOLDER
    return ASKLET_BUILD_TREE_FOLDER;
#else
    return "";
#endif
}

}  // namespace platform
