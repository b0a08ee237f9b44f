// SPDX-License-Identifier: MIT
#include "platform/win32/program_search.h"

#include <algorithm>
#include <string>

#include "platform/win32/system_library.h"

#include <windows.h>

namespace platform {

namespace {

const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string fromWide(const wchar_t* text) {
    return reinterpret_cast<const char16_t*>(text);
}

bool hasExtension(const std::u16string& name) {
    return name.find(u'.') != std::u16string::npos;
}

// A path without the double quotes around it that registry values and PATH
// entries may have.
std::u16string unquoted(std::u16string path) {
    if (path.size() >= 2 && path.front() == u'"' && path.back() == u'"') {
        return path.substr(1, path.size() - 2);
    }
    return path;
}

bool isAbsoluteFolder(const std::u16string& folder) {
    return (folder.size() >= 3 && folder[1] == u':' && (folder[2] == u'\\' || folder[2] == u'/')) ||
           folder.starts_with(u"\\\\");
}

// An existing file that is no folder.
bool isFile(const std::u16string& path) {
    const DWORD attributes = ::GetFileAttributesW(wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The registered path of `name` under App Paths, its quotes and variables
// gone; empty when it is not registered or names no file.
std::u16string registeredPath(const std::u16string& name) {
    using GetValue = decltype(::RegGetValueW);
    static auto* const getValue = systemFunction<GetValue>(L"advapi32.dll", "RegGetValueW");
    if (!getValue) return {};
    const std::u16string key = u"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + name;
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        wchar_t value[MAX_PATH] = {};
        DWORD size = sizeof value;
        if (getValue(root, wide(key), nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS) {
            continue;
        }
        const std::u16string path = unquoted(fromWide(value));
        if (isAbsoluteFolder(path) && isFile(path)) return path;
    }
    return {};
}

// The system folder, the Windows folder, and PATH's absolute folders, as a
// list for SearchPathW: "." and relative entries, which lead to the working
// folder, are left out.
std::u16string searchFolders() {
    wchar_t folder[MAX_PATH] = {};
    std::u16string folders;
    if (::GetSystemDirectoryW(folder, MAX_PATH) != 0) folders += fromWide(folder) + u';';
    if (::GetWindowsDirectoryW(folder, MAX_PATH) != 0) folders += fromWide(folder) + u';';
    const DWORD length = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
    std::u16string path(length, u'\0');
    if (length != 0 &&
        ::GetEnvironmentVariableW(L"PATH", reinterpret_cast<wchar_t*>(path.data()), length) != 0) {
        path.resize(path.find(u'\0'));
        for (size_t start = 0; start <= path.size();) {
            const size_t end = std::min(path.find(u';', start), path.size());
            const std::u16string entry = unquoted(path.substr(start, end - start));
            if (isAbsoluteFolder(entry)) folders += entry + u';';
            start = end + 1;
        }
    }
    return folders;
}

}  // namespace

bool isBareName(const std::u16string& file) {
    return file.find_first_of(u"\\/:") == std::u16string::npos;
}

std::u16string findProgram(const std::u16string& name) {
    if (name.empty() || !isBareName(name)) return {};
    const std::u16string withExtension = hasExtension(name) ? name : name + u".exe";
    if (std::u16string registered = registeredPath(withExtension); !registered.empty()) {
        return registered;
    }
    const std::u16string folders = searchFolders();
    wchar_t found[MAX_PATH] = {};
    const DWORD length =
        ::SearchPathW(wide(folders), wide(withExtension), nullptr, MAX_PATH, found, nullptr);
    if (length == 0 || length >= MAX_PATH) return {};
    const std::u16string path = fromWide(found);
    return isFile(path) ? path : std::u16string();
}

}  // namespace platform
