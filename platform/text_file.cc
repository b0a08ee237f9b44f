#include "platform/text_file.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/file_bytes.h"
#include "platform/localized.h"
#include "platform/text_decoding.h"
#include "platform/utf8.h"

namespace platform {

namespace {

// Decodes the bytes as they are read, and stops reading once the text holds
// the line feed that ends `lastLine` (0: never).
class DecodingSink final : public ByteSink {
public:
    DecodingSink(std::u16string& text, int32_t lastLine)
        : text_(text), decoder_(text), lineFeedsWanted_(lastLine) {}

    void sizeKnown(uint64_t size) override {
        // Room for the text of a UTF-8 file of this size, so that it grows
        // without a second copy.
        if (lineFeedsWanted_ == 0 && size < text_.max_size()) {
            text_.reserve(static_cast<size_t>(size));
        }
    }

    bool append(std::string_view bytes) override {
        const size_t scanned = text_.size();
        decoder_.feed(bytes);
        if (lineFeedsWanted_ == 0) return true;
        lineFeedsSeen_ += std::count(text_.begin() + static_cast<std::ptrdiff_t>(scanned), text_.end(),
                                     u'\n');
        return lineFeedsSeen_ < lineFeedsWanted_;
    }

    void finish() { decoder_.finish(); }
    TextEncoding encoding() const { return decoder_.encoding(); }

private:
    std::u16string& text_;
    TextDecoder decoder_;
    int64_t lineFeedsWanted_;
    int64_t lineFeedsSeen_ = 0;
};

}  // namespace

FileRead readOutOfMemory() {
    return readFailed(decodeUtf8(localized("the file is larger than the memory that is left")));
}

FileRead readTextFile(const std::u16string& path, int32_t firstLine, int32_t lastLine,
                      std::u16string& fileText, TextEncoding* readAs) {
    if (firstLine < 1 || (lastLine != 0 && firstLine > lastLine)) {
        return readFailed(decodeUtf8(localized("no such range of lines")));
    }
    std::u16string text;
    try {
        DecodingSink sink(text, lastLine);
        FileRead read = readRegularFile(path, sink);
        if (!read) return read;
        sink.finish();
        if (readAs) *readAs = sink.encoding();
    } catch (const std::bad_alloc&) {
        return readOutOfMemory();
    } catch (const std::length_error&) {
        return readOutOfMemory();
    }

    // Line n starts after the (n-1)th line feed; the selection ends before
    // the line feed that ends `lastLine`.
    size_t begin = 0;
    for (int32_t line = 1; line < firstLine; ++line) {
        begin = text.find(u'\n', begin);
        if (begin == std::u16string::npos) {
            fileText.clear();
            return {};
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
        text.resize(end);
        text.erase(0, begin);
        fileText = std::move(text);
    }
    return {};
}

}  // namespace platform
