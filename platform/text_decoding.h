// The text-mode reading of a file's bytes as 16-bit characters.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// How a file's bytes were read.
enum class TextEncoding { utf8, utf16le, utf16be };

// Decodes a file's bytes piece by piece into `text`, as they are read, so
// that the bytes never need to be held whole: UTF-16LE or UTF-16BE after
// their byte-order mark, otherwise UTF-8 with its byte-order mark skipped; a
// carriage return directly before a line feed is dropped. A piece may end
// inside a character.
class TextDecoder {
public:
    explicit TextDecoder(std::u16string& text) : text_(text) {}
    void feed(std::string_view bytes);
    // The bytes have ended: decodes what was held back and tidies the text.
    void finish();
    // After finish(): what the bytes were read as.
    TextEncoding encoding() const;

private:
    enum class Encoding { unknown, utf8, utf16le, utf16be };
    void decode(std::string_view bytes);

    std::u16string& text_;
    Encoding encoding_ = Encoding::unknown;
    std::string held_;  // the start of a character that the next piece ends
};

// The whole text of `bytes`, decoded as above.
std::u16string decodeText(std::string_view bytes);

}  // namespace platform
