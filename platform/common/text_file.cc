// SPDX-License-Identifier: MIT
#include "platform/common/text_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/common/text_decoding.h"
#include "platform/common/utf8.h"
#include "platform/file_bytes.h"
#include "platform/localized.h"

namespace platform {

namespace {

// Decodes the bytes as they are read and hands each piece of text on.
class DecodingSink final : public ByteSink {
public:
    DecodingSink(const TextPieceTaker& take, BadBytes* badBytes)
        : decoder_(piece_), take_(take), badBytes_(badBytes) {}

    void sizeKnown(uint64_t size) override { bytesLeft_ = size; }

    bool append(std::string_view bytes) override {
        // Bytes past the size: the file grew while it was read (or tells no
        // size, as /proc does), and none of them is taken.
        if (bytes.size() > bytesLeft_) {
            changed_ = true;
            return false;
        }
        bytesLeft_ -= bytes.size();
        decoder_.feed(bytes);
        if (handOn()) return true;
        wantsNoMore_ = true;
        return false;
    }

    // Whether the bytes given were not the file's as its size said: more of
    // them, or an end before the size was reached.
    bool sawChange() const { return changed_ || (!wantsNoMore_ && bytesLeft_ != 0); }

    void finish() {
        bytesLeft_ = 0;
        decoder_.finish();
        handOn();
    }

    TextEncoding encoding() const { return decoder_.encoding(); }

private:
    bool handOn() {
        // A byte gives at most one unit, two bytes of UTF-16 one; a few are
        // held back inside the decoder.
        constexpr uint64_t heldBack = 8;
        const uint64_t units =
            (encoding() == TextEncoding::utf8 ? bytesLeft_ : bytesLeft_ / 2) + heldBack;
        if (badBytes_ && !badBytes_->seen && decoder_.badBytes().seen) {
            *badBytes_ = decoder_.badBytes();
        }
        const bool more = take_(piece_, static_cast<size_t>(std::min<uint64_t>(units, SIZE_MAX)));
        piece_.clear();
        return more;
    }

    std::u16string piece_;
    TextDecoder decoder_;
    const TextPieceTaker& take_;
    BadBytes* badBytes_;
    uint64_t bytesLeft_ = 0;
    bool changed_ = false;
    bool wantsNoMore_ = false;
};

}  // namespace

FileRead readOutOfMemory() {
    return readFailed(decodeUtf8(localized("not enough memory is left to read it")));
}

FileRead readChangedWhileRead() {
    return readFailed(decodeUtf8(localized("it changed while it was read")));
}

FileRead readTextInPieces(const std::u16string& path, const TextPieceTaker& take,
                          TextEncoding* readAs, BadBytes* badBytes) {
    return readTextInPieces([&](ByteSink& sink) { return readRegularFile(path, sink); }, take,
                            readAs, badBytes);
}

FileRead readTextInPieces(const ByteReader& readBytes, const TextPieceTaker& take,
                          TextEncoding* readAs, BadBytes* badBytes) {
    try {
        DecodingSink sink(take, badBytes);
        FileRead read = readBytes(sink);
        if (!read) return read;
        if (sink.sawChange()) return readChangedWhileRead();
        sink.finish();
        if (readAs) *readAs = sink.encoding();
    } catch (const std::bad_alloc&) {
        return readOutOfMemory();
    } catch (const std::length_error&) {
        return readOutOfMemory();
    }
    return {};
}

FileRead readTextFile(const std::u16string& path, int32_t firstLine, int32_t lastLine,
                      std::u16string& fileText, TextEncoding* readAs) {
    if (firstLine < 1 || (lastLine != 0 && firstLine > lastLine)) {
        return readFailed(decodeUtf8(localized("no such range of lines")));
    }
    std::u16string text;
    // Reading stops once the text holds the line feed that ends `lastLine`.
    int64_t lineFeedsSeen = 0;
    FileRead read = readTextInPieces(
        path,
        [&](std::u16string_view piece, size_t unitsAfter) {
            // Room for the whole text at once, so that it grows without a
            // second copy.
            if (lastLine == 0 && text.empty()) text.reserve(piece.size() + unitsAfter);
            text += piece;
            if (lastLine == 0) return true;
            lineFeedsSeen += std::count(piece.begin(), piece.end(), u'\n');
            return lineFeedsSeen < lastLine;
        },
        readAs);
    if (!read) return read;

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
