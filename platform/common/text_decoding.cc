// SPDX-License-Identifier: MIT
#include "platform/common/text_decoding.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/common/utf8.h"

namespace platform {

namespace {

constexpr std::string_view utf16leMark = "\xFF\xFE";
constexpr std::string_view utf16beMark = "\xFE\xFF";
constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

bool isContinuationByte(uint8_t byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// Where the last UTF-8 sequence of `bytes` begins when `bytes` ends inside
// it; the size of `bytes` when it ends between characters.
size_t unfinishedSequence(std::string_view bytes) {
    const size_t end = bytes.size();
    for (size_t back = 1; back <= 3 && back <= end; ++back) {
        const auto byte = static_cast<uint8_t>(bytes[end - back]);
        if (isContinuationByte(byte)) continue;
        return utf8SequenceLength(byte) > back ? end - back : end;
    }
    return end;
}

}  // namespace

void TextDecoder::feed(std::string_view bytes) {
    const size_t from = text_.size();
    if (heldUnit_ != 0) text_.push_back(std::exchange(heldUnit_, u'\0'));
    decodePiece(bytes);
    tidy(from, false);
}

void TextDecoder::decodePiece(std::string_view bytes) {
    if (encoding_ == Encoding::unknown) {
        const size_t taken = std::min(utf8Mark.size() - held_.size(), bytes.size());
        held_.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        const bool utf16 = held_.starts_with(utf16leMark) || held_.starts_with(utf16beMark);
        if (held_.size() < utf8Mark.size() && !utf16) return;  // not known yet
        const std::string start = std::move(held_);
        held_.clear();
        std::string_view rest = start;
        if (rest.starts_with(utf16leMark)) {
            encoding_ = Encoding::utf16le;
            rest.remove_prefix(utf16leMark.size());
        } else if (rest.starts_with(utf16beMark)) {
            encoding_ = Encoding::utf16be;
            rest.remove_prefix(utf16beMark.size());
        } else {
            encoding_ = Encoding::utf8;
            if (rest.starts_with(utf8Mark)) rest.remove_prefix(utf8Mark.size());
        }
        decode(rest);
    }
    decode(bytes);
}

void TextDecoder::decode(std::string_view bytes) {
    if (encoding_ == Encoding::utf8) {
        if (!held_.empty()) {
            // The held character takes the continuation bytes that it lacks.
            size_t taken = 0;
            const size_t lacking =
                utf8SequenceLength(static_cast<uint8_t>(held_[0])) - held_.size();
            while (taken < lacking && taken < bytes.size() &&
                   isContinuationByte(static_cast<uint8_t>(bytes[taken]))) {
                ++taken;
            }
            held_.append(bytes.substr(0, taken));
            bytes.remove_prefix(taken);
            if (taken < lacking && bytes.empty()) return;
            appendUtf8(held_);
            held_.clear();
        }
        const size_t cut = unfinishedSequence(bytes);
        appendUtf8(bytes.substr(0, cut));
        held_ = bytes.substr(cut);
        return;
    }
    const bool bigEndian = encoding_ == Encoding::utf16be;
    auto unit = [bigEndian](uint8_t first, uint8_t second) {
        return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    if (!held_.empty() && !bytes.empty()) {
        text_.push_back(unit(static_cast<uint8_t>(held_[0]), static_cast<uint8_t>(bytes[0])));
        held_.clear();
        bytes.remove_prefix(1);
    }
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        text_.push_back(unit(static_cast<uint8_t>(bytes[i]), static_cast<uint8_t>(bytes[i + 1])));
    }
    held_ += bytes.substr(i);
}

void TextDecoder::appendUtf8(std::string_view bytes) {
    if (badBytes_.seen) {
        appendDecodedUtf8(text_, bytes);
        return;
    }
    size_t malformed = std::string_view::npos;
    appendDecodedUtf8(text_, bytes, &malformed);
    if (malformed == std::string_view::npos) return;
    // Enough of the line to show the bytes among their neighbours.
    constexpr size_t shownAround = 24;
    const size_t lineStart = bytes.rfind('\n', malformed) + 1;  // npos + 1 is 0
    size_t start = std::max(lineStart, malformed - std::min(malformed, shownAround));
    while (start < malformed && isContinuationByte(static_cast<uint8_t>(bytes[start]))) ++start;
    const size_t end = std::min(bytes.find('\n', malformed), malformed + shownAround);
    badBytes_ = {true, std::string(bytes.substr(start, end - start)), malformed - start};
}

std::u16string BadBytes::asRead() const {
    return decodeUtf8(std::string_view(around).substr(0, at)) + replacementCharacter;
}

void TextDecoder::finish() {
    const size_t from = text_.size();
    if (heldUnit_ != 0) text_.push_back(std::exchange(heldUnit_, u'\0'));
    if (encoding_ == Encoding::unknown) {
        encoding_ = Encoding::utf8;  // too short for any byte-order mark
        const std::string start = std::move(held_);
        held_.clear();
        decode(start);
    }
    if (!held_.empty()) {
        // A character that the end of the file cut off.
        if (encoding_ == Encoding::utf8) {
            appendUtf8(held_);
        } else {
            text_.push_back(replacementCharacter);
        }
        held_.clear();
    }
    tidy(from, true);
}

void TextDecoder::tidy(size_t from, bool atEnd) {
    // UTF-8 decodes to no lone surrogate: only from its first carriage
    // return on is there anything to do.
    const bool utf16 = encoding_ != Encoding::utf8;
    if (!utf16) from = std::min(text_.find(u'\r', from), text_.size());
    size_t out = from;
    for (size_t i = from; i < text_.size(); ++i) {
        const char16_t unit = text_[i];
        // A last carriage return may stand before a line feed, a last high
        // surrogate before its low half: the next piece tells.
        if (!atEnd && i + 1 == text_.size() &&
            (unit == u'\r' || (utf16 && isHighSurrogate(unit)))) {
            heldUnit_ = unit;
            break;
        }
        if (unit == u'\r' && i + 1 < text_.size() && text_[i + 1] == u'\n') continue;
        if (utf16 && isSurrogatePair(text_, i)) {
            text_[out++] = unit;
            text_[out++] = text_[++i];
            continue;
        }
        const bool lone = utf16 && (isHighSurrogate(unit) || isLowSurrogate(unit));
        text_[out++] = lone ? replacementCharacter : unit;
    }
    text_.resize(out);
}

TextEncoding TextDecoder::encoding() const {
    switch (encoding_) {
        case Encoding::utf16le: return TextEncoding::utf16le;
        case Encoding::utf16be: return TextEncoding::utf16be;
        default: return TextEncoding::utf8;
    }
}

std::u16string decodeText(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    TextDecoder decoder(text);
    decoder.feed(bytes);
    decoder.finish();
    return text;
}

}  // namespace platform
