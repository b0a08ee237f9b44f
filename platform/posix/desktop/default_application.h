// Opening files and folders in the desktop's default application, through GIO.
#pragma once

#include <string>

namespace platform {

// Opens the file or folder in the default application for it, detached as
// every started program is. False with the reason in `failure`.
bool launchDefaultApplication(const std::string& path, std::string& failure);

}  // namespace platform
