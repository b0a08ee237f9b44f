// Files and the shell, from Windows. Desktop Windows has neither the device's
// shortcut reader nor its file browser "fexplore": SHGetShortcutTarget reads
// both shortcut forms here, and a request for "fexplore" goes to Explorer.
#include "platform/shell.h"

#include <string>
#include <string_view>

#include "platform/shortcut_text.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#undef ShellExecuteEx
#undef SHELLEXECUTEINFO

namespace platform {

namespace {

// COM for the calling thread, as long as the object lives.
class ComScope {
public:
    ComScope()
        : initialized(SUCCEEDED(
              ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComScope() {
        if (initialized) ::CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialized;
};

// A shell link's target as the quoted path followed by its arguments, or
// nothing when the file is no shell link or names no file.
std::wstring shellLinkTarget(const wchar_t* path) {
    ComScope com;
    IShellLinkW* link = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link)))) {
        return {};
    }
    std::wstring target;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        // A link's path and arguments are counted strings of at most 32767
        // and 65535 characters.
        std::wstring linkPath(32768, L'\0');
        std::wstring arguments(65536, L'\0');
        if (SUCCEEDED(file->Load(path, STGM_READ)) &&
            link->GetPath(linkPath.data(), static_cast<int>(linkPath.size()), nullptr, 0) == S_OK &&
            SUCCEEDED(link->GetArguments(arguments.data(), static_cast<int>(arguments.size())))) {
            linkPath.resize(linkPath.find(L'\0'));
            arguments.resize(arguments.find(L'\0'));
            target = L'"' + linkPath + L'"';
            if (!arguments.empty()) target += L' ' + arguments;
        }
        file->Release();
    }
    link->Release();
    return target;
}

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
    if (text.empty()) {
        const std::wstring link = shellLinkTarget(reinterpret_cast<const wchar_t*>(shortcut));
        text.assign(link.begin(), link.end());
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
    ComScope com;
    const BOOL started = ::ShellExecuteExW(&shell);
    request->hInstApp = shell.hInstApp;
    request->hProcess = shell.hProcess;
    return started;
}

}  // namespace platform
