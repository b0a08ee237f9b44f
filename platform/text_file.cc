#include "platform/text_file.h"

#include <utility>

#include "platform/file_bytes.h"
#include "platform/text_decoding.h"

namespace platform {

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
