// SPDX-License-Identifier: MIT
// Shortcut files in Windows CE's text form: a decimal length, "#", then the
// target text.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// The target text of the shortcut file at `path`, without its line end; empty
// for a file of any other form, or one that is no readable regular file.
std::u16string shortcutTargetOfFile(const std::u16string& path);

// Writes `target` into `buffer` of `size` characters, cut to fit and
// zero-terminated, as SHGetShortcutTarget hands it over; false, writing
// nothing, for an empty target or no room.
BOOL writeShortcutTarget(std::u16string_view target, WCHAR* buffer, int size);

}  // namespace platform
