// SPDX-License-Identifier: MIT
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

// The file's or folder's content type, whether that is a type of programs,
// the name of its default application, empty when it has none, and whether
// that application needs a terminal (Terminal=true) that GIO finds none of.
// False with the reason in `failure`.
bool findDefaultApplication(const std::string& path, std::string& contentType, bool& programType,
                            std::string& application, bool& terminalMissing, std::string& failure);

}  // namespace platform
