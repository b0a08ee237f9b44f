// SPDX-License-Identifier: MIT
// Files and the shell, from Windows. Desktop Windows has neither the device's
// shortcut reader nor its file browser "fexplore": SHGetShortcutTarget reads
// the device's text form here and hands a shell link on to the shell itself,
// and a request for "fexplore" goes to Explorer.
#include "platform/shell_execute.h"

#include <string>
#include <string_view>

#include "platform/common/filled_in.h"
#include "platform/common/shortcut_text.h"
#include "platform/common/utf8.h"
#include "platform/localized.h"
#include "platform/message_box.h"
#include "platform/win32/com_scope.h"
#include "platform/win32/program_search.h"
#include "platform/win32/shell_link.h"
#include "platform/win32/system_library.h"
#include "platform/withdraw_boxes.h"

#include <windows.h>
#include <shellapi.h>
#undef ShellExecuteEx
#undef SHELLEXECUTEINFO

namespace platform {

const bool fileNamesIgnoreCase = true;

namespace {

// The device's file browser, by its name or the name of its file.
bool isFileBrowser(const WCHAR* file) {
    if (!file) return false;
    const std::wstring browser(fileBrowserName.begin(), fileBrowserName.end());
    const auto* name = reinterpret_cast<const wchar_t*>(file);
    return ::_wcsicmp(name, browser.c_str()) == 0 ||
           ::_wcsicmp(name, (browser + L".exe").c_str()) == 0;
}

// A folder as one argument of Explorer's command line.
std::wstring quotedFolder(const WCHAR* folder) {
    const std::wstring path = folder ? reinterpret_cast<const wchar_t*>(folder) : L"";
    if (path.starts_with(L'"')) return path;
    return L'"' + path + L'"';
}

}  // namespace

DWORD GetFileAttributesW(const WCHAR* path) {
    return ::GetFileAttributesW(reinterpret_cast<const wchar_t*>(path));
}

BOOL SHGetShortcutTarget(const WCHAR* shortcut, WCHAR* target, int size) {
    if (!shortcut) return false;
    std::u16string text = shortcutTargetOfFile(shortcut);
    if (text.empty() && shellLinkTarget(reinterpret_cast<const wchar_t*>(shortcut))) {
        // The shell starts its own links with all that they hold (their
        // folder, show command, targets that are no files): the target is
        // the link itself, quoted, so that it is started as it stands.
        text = u'"' + std::u16string(shortcut) + u'"';
    }
    return writeShortcutTarget(text, target, size);
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* request) {
    SHELLEXECUTEINFOW shell{};
    shell.cbSize = sizeof(shell);
    // The process ends right after the hand-over; without this the shell may
    // still be delivering a document (DDE, an asynchronous verb) and lose it.
    shell.fMask = request->fMask | SEE_MASK_NOASYNC;
    shell.hwnd = static_cast<::HWND>(request->hwnd);
    shell.lpVerb = reinterpret_cast<const wchar_t*>(request->lpVerb);
    shell.lpFile = reinterpret_cast<const wchar_t*>(request->lpFile);
    shell.lpParameters = reinterpret_cast<const wchar_t*>(request->lpParameters);
    shell.lpDirectory = reinterpret_cast<const wchar_t*>(request->lpDirectory);
    // The device's 0 lets the program show itself as usual; on the desktop
    // 0 would start it hidden.
    shell.nShow = request->nShow == SW_HIDE ? SW_SHOWNORMAL : request->nShow;
    std::wstring folder;
    if (isFileBrowser(request->lpFile)) {
        folder = quotedFolder(request->lpParameters);
        shell.lpFile = L"explorer.exe";
        shell.lpParameters = folder.c_str();
    }
    // The run has decided: a prompt still up after a timeout goes before
    // the shell can show a box of its own about the command.
    withdrawOtherThreadsBoxes();
    // The shell would look for a bare name in the working folder first.
    std::u16string program;
    if (shell.lpFile && isBareName(reinterpret_cast<const char16_t*>(shell.lpFile))) {
        const std::u16string name = reinterpret_cast<const char16_t*>(shell.lpFile);
        program = findProgram(name);
        if (program.empty()) {
            const std::u16string reason =
                decodeUtf8(localized("There is no program of this name on PATH, nor such a file."));
            reportUnstartedCommand(name.c_str(), reason.c_str());
            ::SetLastError(ERROR_FILE_NOT_FOUND);
            return false;
        }
        shell.lpFile = reinterpret_cast<const wchar_t*>(program.c_str());
    }
    ComScope com;
    if (shell.lpFile && hasLinkEnding(shell.lpFile)) {
        // The shell follows a link to a link without end when they form a
        // circle; a file that is named as a link but is none, it cannot start.
        if (!shellLinkTarget(shell.lpFile) || !linkChainEnds(shell.lpFile)) {
            ::SetLastError(ERROR_CANT_RESOLVE_FILENAME);
            return false;
        }
    }
    static const auto execute =
        systemFunction<decltype(::ShellExecuteExW)>(L"shell32.dll", "ShellExecuteExW");
    if (!execute) return false;
    const BOOL started = execute(&shell);
    request->hInstApp = shell.hInstApp;
    request->hProcess = shell.hProcess;
    return started;
}

// As the shell's own box about a file that it cannot find: the command as
// its caption, the error icon, the prompt withdrawn first.
void reportUnstartedCommand(const WCHAR* command, const WCHAR* reason) {
    withdrawOtherThreadsBoxes();
    const std::u16string shown = command ? command : u"";
    const std::u16string text =
        decodeUtf8(filledIn(localized("“%s” could not be started."), {encodeUtf8(shown)})) + u"\n" +
        (reason ? reason : u"");
    platform::MessageBoxW(nullptr, text.c_str(), shown.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace platform
