// SPDX-License-Identifier: MIT
// What would keep a command from starting as written on Windows: the file's
// existence, a program where the run looks for it (never the working
// folder), and the shell's associations of a document's type, looked at
// without starting anything.
#include "platform/start_check.h"

#include <string>

#include "platform/common/filled_in.h"
#include "platform/common/utf8.h"
#include "platform/localized.h"
#include "platform/shell_execute.h"
#include "platform/win32/program_search.h"
#include "platform/win32/system_library.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

namespace platform {

namespace {

std::u16string text(const char* english) {
    return decodeUtf8(localized(english));
}

std::u16string filled(const char* english, const std::u16string& value) {
    return decodeUtf8(filledIn(localized(english), {encodeUtf8(value)}));
}

const wchar_t* wide(const std::u16string& value) {
    return reinterpret_cast<const wchar_t*>(value.c_str());
}

// The file's extension with its dot, or empty.
std::u16string extensionOf(const std::u16string& file) {
    const size_t dot = file.rfind(u'.');
    const size_t separator = file.find_last_of(u"\\/:");
    if (dot == std::u16string::npos || (separator != std::u16string::npos && dot < separator)) {
        return {};
    }
    return file.substr(dot);
}

bool isProgramExtension(const std::u16string& extension) {
    for (const wchar_t* program : {L".exe", L".com", L".bat", L".cmd", L".lnk"}) {
        if (::_wcsicmp(wide(extension), program) == 0) return true;
    }
    return false;
}

// The program that the shell's association of the type starts, by its
// friendly name where it has one; empty when none is registered.
std::u16string associatedApplication(const std::u16string& extension) {
    // Loaded only for a check: a run never asks.
    auto* const query =
        systemFunction<decltype(::AssocQueryStringW)>(L"shlwapi.dll", "AssocQueryStringW");
    for (const ASSOCSTR what : {ASSOCSTR_FRIENDLYAPPNAME, ASSOCSTR_EXECUTABLE}) {
        wchar_t name[MAX_PATH] = {};
        ::DWORD size = MAX_PATH;
        if (query &&
            SUCCEEDED(
                query(ASSOCF_INIT_IGNOREUNKNOWN, what, wide(extension), nullptr, name, &size)) &&
            name[0] != L'\0') {
            return std::u16string(reinterpret_cast<const char16_t*>(name));
        }
    }
    return {};
}

// Whether the file begins as every Windows program does, with "MZ".
bool beginsAsAProgram(const std::u16string& file) {
    const ::HANDLE handle =
        ::CreateFileW(wide(file), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return true;  // the shell will tell
    char start[2] = {};
    ::DWORD count = 0;
    const bool read = ::ReadFile(handle, start, sizeof start, &count, nullptr) != 0;
    ::CloseHandle(handle);
    return !read || (count == 2 && start[0] == 'M' && start[1] == 'Z');
}

std::u16string documentProblem(const std::u16string& file) {
    const std::u16string extension = extensionOf(file);
    if (::_wcsicmp(wide(extension), L".exe") == 0 && !beginsAsAProgram(file)) {
        return text(
            "it is named as a program (.exe) but is none that Windows runs, so starting "
            "it fails (not a valid Win32 application)");
    }
    if (isProgramExtension(extension)) return {};
    if (extension.empty()) return text("no application opens files without an extension");
    if (!associatedApplication(extension).empty()) return {};
    return filled("no application opens files of type %s", extension);
}

std::u16string fileProblem(const std::u16string& file) {
    if (isBareName(file)) {
        if (!findProgram(file).empty()) return {};
        return text("no program of this name on PATH, nor such a file");
    }
    const ::DWORD attributes = ::GetFileAttributesW(wide(file));
    if (attributes == INVALID_FILE_ATTRIBUTES) return text("no such file or folder");
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {};
    return documentProblem(file);
}

}  // namespace

std::u16string startedFile(const SHELLEXECUTEINFO& request) {
    if (!request.lpFile) return {};
    return findProgram(std::u16string(request.lpFile));
}

std::u16string startProblem(const SHELLEXECUTEINFO& request) {
    if (!request.lpFile) return {};
    const std::u16string file(request.lpFile);
    // A folder goes to Explorer, which opens every folder.
    if (file == fileBrowserName) return {};
    return fileProblem(file);
}

}  // namespace platform
