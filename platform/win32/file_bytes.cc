// A file's bytes on Windows, through the system's own calls, so that the
// program links none of the C++ library's streams. A folder cannot be opened
// without backup semantics; a console, a device or a pipe opened by its name
// is refused by its type, after the open and before any read.
#include "platform/file_bytes.h"

#include <algorithm>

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

}  // namespace

bool readRegularFile(const std::u16string& path, ByteSink& sink, uint64_t limit) {
    if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
    const OpenFile file(path);
    const HANDLE handle = file.handle();
    BY_HANDLE_FILE_INFORMATION information;
    if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(handle, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    sink.sizeKnown((static_cast<uint64_t>(information.nFileSizeHigh) << 32) |
                   information.nFileSizeLow);
    char chunk[1 << 16];
    while (limit > 0) {
        DWORD count = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<uint64_t>(limit, sizeof chunk));
        if (!::ReadFile(handle, chunk, wanted, &count, nullptr)) return false;
        if (count == 0) break;
        if (!sink.append({chunk, count})) break;
        limit -= count;
    }
    return true;
}

}  // namespace platform
