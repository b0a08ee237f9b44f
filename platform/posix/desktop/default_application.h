// Opening files and folders in the desktop's default application, through GIO.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Opens the file or folder in the default application for it, detached as
// every started program is, without the variables `unset`. False with the
// reason in `failure`.
bool openWithDefaultApplication(const std::string& path, const std::vector<std::string>& unset,
                                std::string& failure);

}  // namespace platform
