#include "launch/command_launcher.h"

#include "platform/buffer_query.h"
#include "platform/shell.h"

namespace {

constexpr std::u16string_view shortcutEnding = u".lnk";
constexpr std::u16string_view lineEnds = u"\r\n";

std::u16string shortcutTarget(const std::u16string& shortcut) {
    return platform::queryWholeText([&](char16_t* buffer, size_t size) {
        platform::SHGetShortcutTarget(shortcut.c_str(), buffer, static_cast<int>(size));
    });
}

// The shell reads the file up to its first NUL: a file that begins with one
// would reach it as an empty name.
std::u16string_view fileAsTheShellReadsIt(const std::u16string& file) {
    return file.c_str();
}

}  // namespace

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

int runCommand(const std::u16string& command) {
    return launchCommand(command).result;
}

CommandLaunch launchCommand(const std::u16string& command) {
    if (command.empty()) return {1, false};
    FileAndParameters launch;
    if (const size_t bar = command.find(u'|'); bar != std::u16string::npos) {
        launch = {command.substr(0, bar), command.substr(bar + 1)};
    } else if (command.ends_with(shortcutEnding)) {
        launch = splitShortcutTarget(shortcutTarget(command));
    } else {
        launch = {command, {}};
    }
    if (fileAsTheShellReadsIt(launch.file).empty()) return {1, false};
    return {launchFile(launch.file, launch.parameters), true};
}

int launchFile(const std::u16string& file, const std::u16string& parameters) {
    const std::u16string_view shown = fileAsTheShellReadsIt(file);
    if (shown.empty()) return 1;
    const std::u16string trimmed = trimLineEnds(shown, lineEnds);
    platform::SHELLEXECUTEINFO request{};
    request.cbSize = sizeof(request);
    request.lpFile = trimmed.c_str();
    request.lpParameters = parameters.c_str();
    const std::u16string browser(platform::fileBrowserName);
    const platform::DWORD attributes = platform::GetFileAttributesW(trimmed.c_str());
    if (attributes != platform::INVALID_FILE_ATTRIBUTES &&
        (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0) {
        request.lpFile = browser.c_str();
        request.lpParameters = trimmed.c_str();
    }
    return platform::ShellExecuteEx(&request);
}
