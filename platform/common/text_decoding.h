// SPDX-License-Identifier: MIT
// The text-mode reading of a file's bytes as 16-bit characters.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// How a file's bytes were read.
enum class TextEncoding { utf8, utf16le, utf16be };

// The first bytes that UTF-8 does not decode, each read as U+FFFD: the bytes
// around them on their line, cut to a few dozen, beginning with a character.
struct BadBytes {
    bool seen = false;
    std::string around;
    size_t at = 0;  // where in `around` the bytes begin

    // The text that the bytes' line holds where they stand: what is before
    // them, then U+FFFD.
    std::u16string asRead() const;
};

// Decodes a file's bytes piece by piece onto the end of `text`, as they are
// read, so that the bytes never need to be held whole: UTF-16LE or UTF-16BE
// after their byte-order mark, otherwise UTF-8 with its byte-order mark
// skipped; a carriage return directly before a line feed is dropped, and so
// is a lone surrogate of UTF-16 (U+FFFD in its place). A piece may end inside
// a character. What each piece appends is final, so the reader may take it
// away before the next piece: a last carriage return, or a high surrogate, is
// held back until the next piece tells what follows it.
class TextDecoder {
public:
    explicit TextDecoder(std::u16string& text) : text_(text) {}
    void feed(std::string_view bytes);
    // The bytes have ended: decodes what was held back.
    void finish();
    // After finish(): what the bytes were read as.
    TextEncoding encoding() const;
    // Set as soon as a piece holds bytes that are not UTF-8.
    const BadBytes& badBytes() const { return badBytes_; }

private:
    enum class Encoding { unknown, utf8, utf16le, utf16be };
    // The byte-order mark, then the bytes' characters onto the text.
    void decodePiece(std::string_view bytes);
    void decode(std::string_view bytes);
    // Drops carriage returns before line feeds and mends lone surrogates in
    // what was appended from `from` on; unless `atEnd`, holds back its last
    // unit when what follows decides it.
    void tidy(size_t from, bool atEnd);
    // UTF-8 onto the text; keeps the first bytes that do not decode.
    void appendUtf8(std::string_view bytes);

    std::u16string& text_;
    Encoding encoding_ = Encoding::unknown;
    std::string held_;       // the start of a character that the next piece ends
    char16_t heldUnit_ = 0;  // a decoded unit held back, when not 0
    BadBytes badBytes_;
};

// The whole text of `bytes`, decoded as above.
std::u16string decodeText(std::string_view bytes);

}  // namespace platform
