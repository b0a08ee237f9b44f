#include "platform/text_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/text_decoding.h"

namespace platform {

namespace {

// The file's bytes, or false when the path names no readable regular file.
// Folders, FIFOs and devices are refused before opening, so none can block
// or feed the reader without end.
bool readRegularFile(const std::u16string& path, std::string& bytes) {
    std::error_code error;
    std::filesystem::path nativePath;
    try {
        nativePath = std::filesystem::path(path);
    } catch (const std::exception&) {
        return false;  // not representable in the platform's path encoding
    }
    if (!std::filesystem::is_regular_file(nativePath, error)) return false;
    std::ifstream file(nativePath, std::ios::binary);
    if (!file) return false;
    char chunk[1 << 16];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.append(chunk, static_cast<size_t>(file.gcount()));
    }
    return true;
}

}  // namespace

bool readTextFile(const std::u16string& path, int32_t firstLine, int32_t lastLine,
                  std::u16string& fileText) {
    if (firstLine < 1 || (lastLine != 0 && firstLine > lastLine)) return false;
    std::u16string text;
    {
        std::string bytes;
        if (!readRegularFile(path, bytes)) return false;
        text = decodeText(bytes);
    }

    // Line n starts after the (n-1)th line feed; the selection ends before
    // the line feed that ends `lastLine`.
    size_t begin = 0;
    for (int32_t line = 1; line < firstLine; ++line) {
        begin = text.find(u'\n', begin);
        if (begin == std::u16string::npos) {
            fileText.clear();
            return true;
        }
        ++begin;
    }
    size_t end = text.size();
    if (lastLine != 0) {
        end = begin;
        for (int32_t line = firstLine; line <= lastLine && end != std::u16string::npos; ++line) {
            end = text.find(u'\n', line == firstLine ? begin : end + 1);
        }
        if (end == std::u16string::npos) end = text.size();
    }
    if (begin == 0 && end == text.size()) {
        fileText = std::move(text);  // the whole file, as the parameter file is read
    } else {
        fileText = text.substr(begin, end - begin);
    }
    return true;
}

}  // namespace platform
