// SPDX-License-Identifier: MIT
// A file's bytes on Windows, through the system's own calls, so that the
// program links none of the C++ library's streams. A folder cannot be opened
// without backup semantics; a console, a device or a pipe opened by its name
// is refused by its type, after the open and before any read.
#include "platform/file_bytes.h"

#include "platform/common/utf8.h"
#include "platform/localized.h"

#include <windows.h>

namespace platform {

namespace {

class OpenFile {
public:
    explicit OpenFile(const std::u16string& path)
        : handle_(::CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                                nullptr)) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    }
    HANDLE handle() const { return handle_; }

private:
    HANDLE handle_;
};

FileRead failed(const char* reason) {
    return readFailed(decodeUtf8(reason));
}

// The system's text for `error`, in the user's language, without its line end.
FileRead systemFailure(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string reason(reinterpret_cast<const char16_t*>(text), length);
    ::LocalFree(text);
    while (!reason.empty() &&
           (reason.back() == u'\n' || reason.back() == u'\r' || reason.back() == u' ')) {
        reason.pop_back();
    }
    if (reason.empty())
        reason = decodeUtf8(localized("system error ")) + decodeUtf8(std::to_string(error));
    return readFailed(std::move(reason));
}

bool isFolder(const std::u16string& path) {
    const DWORD attributes = ::GetFileAttributesW(reinterpret_cast<const wchar_t*>(path.c_str()));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

FileRead readRegularFile(const std::u16string& path, ByteSink& sink) {
    if (path.empty()) return failed(localized("the path is empty"));
    if (path.find(u'\0') != std::u16string::npos) {
        return failed(localized("the path holds a NUL character"));
    }
    const OpenFile file(path);
    const HANDLE handle = file.handle();
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A folder cannot be opened here, and says only "Access is denied".
        if (error == ERROR_ACCESS_DENIED && isFolder(path))
            return failed(localized("Is a directory"));
        return systemFailure(error);
    }
    if (::GetFileType(handle) != FILE_TYPE_DISK) return failed(localized("not a regular file"));
    BY_HANDLE_FILE_INFORMATION information;
    if (!::GetFileInformationByHandle(handle, &information)) return systemFailure(::GetLastError());
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return failed(localized("Is a directory"));
    }
    sink.sizeKnown((static_cast<uint64_t>(information.nFileSizeHigh) << 32) |
                   information.nFileSizeLow);
    char chunk[1 << 16];
    for (;;) {
        DWORD count = 0;
        if (!::ReadFile(handle, chunk, sizeof chunk, &count, nullptr)) {
            return systemFailure(::GetLastError());
        }
        if (count == 0) break;
        if (!sink.append({chunk, count})) return {};
    }
    // Written to while it was read, though its end came where the size said.
    BY_HANDLE_FILE_INFORMATION atEnd;
    if (!::GetFileInformationByHandle(handle, &atEnd)) return systemFailure(::GetLastError());
    if (atEnd.nFileSizeHigh != information.nFileSizeHigh ||
        atEnd.nFileSizeLow != information.nFileSizeLow ||
        ::CompareFileTime(&atEnd.ftLastWriteTime, &information.ftLastWriteTime) != 0) {
        return readChangedWhileRead();
    }
    return {};
}

}  // namespace platform
