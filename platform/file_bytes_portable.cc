// A file's bytes through the standard library, for systems without a reader
// of their own.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/file_bytes.h"
#include "platform/utf8.h"

namespace platform {

bool readRegularFile(const std::u16string& path, ByteSink& sink, uint64_t limit) {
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
    const uintmax_t size = std::filesystem::file_size(nativePath, error);
    sink.sizeKnown(error ? 0 : size);
    char chunk[1 << 16];
    while (limit > 0) {
        file.read(chunk, static_cast<std::streamsize>(std::min<uint64_t>(limit, sizeof chunk)));
        const auto count = static_cast<size_t>(file.gcount());
        if (count == 0) break;
        if (!sink.append({chunk, count})) break;
        limit -= count;
    }
    return true;
}

}  // namespace platform
