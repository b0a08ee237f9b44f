// SPDX-License-Identifier: MIT
// Shell links, the binary shortcut files of desktop Windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whether the path ends in ".lnk", in any letter case, as the shell takes it
// for a link.
bool hasLinkEnding(std::wstring_view path);

// The path of the file that the shell link at `path` points to; empty when
// it points to no file (a shell folder, an installer's advertised shortcut).
// Nothing when the file is no shell link.
std::optional<std::wstring> shellLinkTarget(const wchar_t* path);

// Whether following the link at `path` from link to link reaches something
// other than a link within a few steps. A link to itself, directly or
// through others, never does: the shell would follow it without end.
bool linkChainEnds(const wchar_t* path);

}  // namespace platform
