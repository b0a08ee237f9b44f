// SPDX-License-Identifier: MIT
// Whether a file may decide what Asklet runs or shows: its code, its
// translations, its parameter file. As ssh checks its configuration: the
// file and every folder and link on the way to it belong to root or the
// effective user, and nobody else may write the file or a folder on the way;
// a sticky folder (/tmp) may be written by others, since they cannot replace
// what is root's or the user's in it. A group that may write is nobody else
// when it is the owner's own: the owner's primary group, bearing the owner's
// name, with no member but the owner.
//
// The path is walked with descriptors, each step opened beneath the one
// before it and checked as opened, so what is used is what was checked.
#pragma once

#include <string>

#include "platform/posix/owned_descriptor.h"

namespace platform {

// What may lie at the end of the walk.
enum class TrustedKind {
    regularFile,  // opened for reading
    folder,       // opened as a path (O_PATH) only
};

// How far others may reach into the folders on the way.
enum class StickyFolders {
    shared,  // a sticky folder that others may write is safe
    closed,  // not even that: nobody else can add anything anywhere on the way
};

struct TrustCheck {
    bool found = false;          // the walk reached an entry at the path's end
    int error = 0;               // the errno of the step that failed, when not found
    std::string path;            // the entry's own path, links resolved
    std::string reason;          // why it may not be used; empty when it may
    OwnedDescriptor descriptor;  // the entry, opened, when found and trusted
};

// Walks the absolute `path` from the root, checking each folder, each link
// (then followed) and the entry itself as opened. The reason named is the
// one nearest the entry. A path that cannot be walked to its end is not
// found: no entry, whatever a later look would find there.
TrustCheck openTrusted(const std::string& path, TrustedKind kind = TrustedKind::regularFile,
                       StickyFolders sticky = StickyFolders::shared);

}  // namespace platform
