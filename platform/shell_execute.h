// SPDX-License-Identifier: MIT
// Files and the shell.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace platform {

// The device's file browser (the Windows CE handheld's "fexplore"), which the
// shell is asked to start with a folder to show it.
constexpr std::u16string_view fileBrowserName = u"fexplore";

// Whether the system's file names ignore letter case, as Windows' do; where
// they do, a shortcut's ending is recognised in any case.
extern const bool fileNamesIgnoreCase;

// The file's attribute bits, or INVALID_FILE_ATTRIBUTES.
DWORD GetFileAttributesW(const WCHAR* path);

// Writes the target text of the shortcut file `shortcut` into `target`, at
// most `size` characters with the terminator; writes nothing when the file
// is no shortcut.
BOOL SHGetShortcutTarget(const WCHAR* shortcut, WCHAR* target, int size);

// Starts or opens `lpFile` with `lpParameters`, without waiting for it.
// Nonzero when the shell accepted the request.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* request);

// Tells the user that the chosen command was not started, and `reason`, as a
// request that the shell refused is told: for a command that never reaches
// the shell, since it names no file.
void reportUnstartedCommand(const WCHAR* command, const WCHAR* reason);

}  // namespace platform
