// SPDX-License-Identifier: MIT
#include "launch/command_launcher.h"

#include <optional>

#include "platform/common/buffer_query.h"
#include "platform/shell_execute.h"
#include "platform/wide_text.h"

namespace {

constexpr std::u16string_view shortcutEnding = u".lnk";
constexpr std::u16string_view lineEnds = u"\r\n";

// Whether the command names a shortcut file by its ending, in the letter case
// that the system's file names heed.
bool isShortcutPath(const std::u16string& command) {
    if (!platform::fileNamesIgnoreCase) return command.ends_with(shortcutEnding);
    if (command.size() < shortcutEnding.size()) return false;
    const std::u16string ending(shortcutEnding);
    return platform::_wcsicmp(command.c_str() + command.size() - ending.size(), ending.c_str()) ==
           0;
}

std::u16string shortcutTarget(const std::u16string& shortcut) {
    return platform::queryWholeText([&](char16_t* buffer, size_t size) {
        platform::SHGetShortcutTarget(shortcut.c_str(), buffer, static_cast<int>(size));
    });
}

}  // namespace

// A file that begins with a NUL would reach the shell as an empty name.
std::u16string_view fileAsTheShellReadsIt(const std::u16string& file) {
    return file.c_str();
}

std::u16string trimLineEnds(std::u16string_view text, std::u16string_view set) {
    const size_t last = text.find_last_not_of(set);
    if (last == std::u16string_view::npos) return std::u16string(text);
    return std::u16string(text.substr(0, last + 1));
}

FileAndParameters splitShortcutTarget(std::u16string_view target) {
    if (target.empty() || target.front() != u'"') return {std::u16string(target), {}};
    const size_t close = target.find(u'"', 1);
    if (close == std::u16string_view::npos) return {std::u16string(target.substr(1)), {}};
    std::u16string_view rest = target.substr(close + 1);
    const size_t first = rest.find_first_not_of(u' ');
    rest = first == std::u16string_view::npos ? std::u16string_view() : rest.substr(first);
    return {std::u16string(target.substr(1, close - 1)), std::u16string(rest)};
}

FileAndParameters commandFileAndParameters(const std::u16string& command, bool* fromShortcut) {
    if (fromShortcut) *fromShortcut = false;
    if (const size_t bar = command.find(u'|'); bar != std::u16string::npos) {
        return {command.substr(0, bar), command.substr(bar + 1)};
    }
    if (isShortcutPath(command)) {
        if (fromShortcut) *fromShortcut = true;
        return splitShortcutTarget(shortcutTarget(command));
    }
    return {command, {}};
}

namespace {

// What the shell is to be handed for a command; none when there is nothing
// to start (an empty command, or no file once the command is read).
std::optional<FileAndParameters> fileToStart(const std::u16string& command, bool* fromShortcut) {
    if (command.empty()) return std::nullopt;
    FileAndParameters launch = commandFileAndParameters(command, fromShortcut);
    if (fileAsTheShellReadsIt(launch.file).empty()) return std::nullopt;
    return launch;
}

}  // namespace

int runCommand(const std::u16string& command) {
    const std::optional<FileAndParameters> launch = fileToStart(command, nullptr);
    return launch ? launchFile(launch->file, launch->parameters) : 1;
}

LaunchOutcome launchCommand(const std::u16string& command) {
    if (command.empty()) return LaunchOutcome::nothingToStart;
    bool fromShortcut = false;
    const std::optional<FileAndParameters> launch = fileToStart(command, &fromShortcut);
    if (!launch) {
        return fromShortcut ? LaunchOutcome::shortcutWithoutTarget : LaunchOutcome::namesNoFile;
    }
    return launchFile(launch->file, launch->parameters) != 0 ? LaunchOutcome::accepted
                                                             : LaunchOutcome::refused;
}

ShellRequest::ShellRequest(std::u16string_view file, const std::u16string& parameters)
    : file_(trimLineEnds(file, lineEnds)) {
    info.cbSize = sizeof(info);
    info.lpFile = file_.c_str();
    info.lpParameters = parameters.c_str();
    const platform::DWORD attributes = platform::GetFileAttributesW(file_.c_str());
    if (attributes != platform::INVALID_FILE_ATTRIBUTES &&
        (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0) {
        // The literal's view ends in its terminator.
        info.lpFile = platform::fileBrowserName.data();
        info.lpParameters = file_.c_str();
    }
}

int launchFile(const std::u16string& file, const std::u16string& parameters) {
    const std::u16string_view shown = fileAsTheShellReadsIt(file);
    if (shown.empty()) return 1;
    ShellRequest request(shown, parameters);
    return platform::ShellExecuteEx(&request.info);
}
