// A file's bytes through the standard library, for systems without a reader
// of their own.
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/file_bytes.h"
#include "platform/utf8.h"

namespace platform {

bool readRegularFile(const std::u16string& path, std::string& bytes) {
    std::error_code error;
    std::filesystem::path nativePath;
#ifdef _WIN32
    try {
        nativePath = std::filesystem::path(path);
    } catch (const std::exception&) {
        return false;  // not representable in the platform's path encoding
    }
#else
    nativePath = encodeUtf8Escaped(path);  // the bytes the system gave
#endif
    if (!std::filesystem::is_regular_file(nativePath, error)) return false;
    std::ifstream file(nativePath, std::ios::binary);
    if (!file) return false;
    char chunk[1 << 16];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.append(chunk, static_cast<size_t>(file.gcount()));
    }
    return true;
}

}  // namespace platform
