// Whether a file may decide what Asklet runs or shows: its code, its
// translations, its parameter file. As ssh checks its configuration: the
// file and every folder and link on the way to it belong to root or the
// effective user, and nobody else may write the file or a folder on the way;
// a sticky folder (/tmp) may be written by others, since they cannot replace
// what is root's or the user's in it.
#pragma once

#include <string>

namespace platform {

struct TrustCheck {
    bool found = false;  // the path names an existing file
    std::string path;    // the file's own path, links resolved
    std::string reason;  // why it may not be used; empty when it may
};

// Walks the absolute `path` from the root, checking each folder, each link
// (then followed) and the file itself, which must be a regular file. The
// reason named is the one nearest the file.
TrustCheck checkTrust(const std::string& path);

}  // namespace platform
