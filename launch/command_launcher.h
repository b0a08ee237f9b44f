// SPDX-License-Identifier: MIT
// Hands the chosen command to the platform's shell.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

struct FileAndParameters {
    std::u16string file;
    std::u16string parameters;
};

// `text` without the characters of `set` that end it; a text made only of
// such characters stays whole.
std::u16string trimLineEnds(std::u16string_view text, std::u16string_view set);

// A shortcut's target text: a quoted file, then its parameters after the
// spaces that follow the closing quote; unquoted, the whole text is the file.
FileAndParameters splitShortcutTarget(std::u16string_view target);

// "file|parameters", a shortcut ending in ".lnk", or a plain file or folder.
// 1 when there is nothing to start, otherwise launchFile()'s result.
// kept by design: the device's entry to the launcher, which the tests take;
// the run takes launchCommand(), which tells the first 1 from the second.
int runCommand(const std::u16string& command);

// What became of a command. runCommand()'s 1 stands for the first three and
// for the shell's acceptance alike, as it does on the device.
enum class LaunchOutcome {
    nothingToStart,         // an empty command
    namesNoFile,            // an empty file part ("|-a"): no request is made
    shortcutWithoutTarget,  // a shortcut that leads nowhere: no request is made
    accepted,               // the shell took the request
    refused,                // the shell refused it
};
LaunchOutcome launchCommand(const std::u16string& command);

// 1 for an empty file; otherwise the shell's result for the file, or for the
// file browser when the file is a folder.
int launchFile(const std::u16string& file, const std::u16string& parameters);

// The file and parameters that a command names: split at its first bar,
// read from the shortcut it names (then `fromShortcut` is set), or the whole
// command as the file.
FileAndParameters commandFileAndParameters(const std::u16string& command, bool* fromShortcut);

// The file up to its first NUL, as the shell reads it.
std::u16string_view fileAsTheShellReadsIt(const std::u16string& file);

// The request that launchFile() hands to the shell, with the texts it points
// to: the file without its line ends, or the file browser with the folder.
// `parameters` must outlive it.
class ShellRequest {
public:
    ShellRequest(std::u16string_view file, const std::u16string& parameters);
    ShellRequest(const ShellRequest&) = delete;
    ShellRequest& operator=(const ShellRequest&) = delete;

    platform::SHELLEXECUTEINFO info{};

private:
    std::u16string file_;
};
