// SPDX-License-Identifier: MIT
#include "platform/common/text_decoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text of `bytes` when the file's reads end after every `piece` bytes.
std::u16string decodedInPieces(std::string_view bytes, size_t piece) {
    std::u16string text;
    platform::TextDecoder decoder(text);
    for (size_t at = 0; at < bytes.size(); at += piece) decoder.feed(bytes.substr(at, piece));
    decoder.finish();
    return text;
}

TEST(TextDecoderTest, PiecesEndingInsideCharactersDecodeAsTheWholeDoes) {
    const std::string cases[] = {
        "\xEF\xBB\xBF-text=\xE3\x81\x82\xF0\x9F\x98\x80 \r\n\r\n\r",  // UTF-8 with its mark
        "bad \xE3\x81 \xE3\xE3\x81\x82 \xF0\x9F\x98 \x80\x80 \xC2",   // cut and stray bytes
        std::string("\xFF\xFE-\0\r\0\n\0=\0\x3D\xD8\x00\xDE\x00\xD8x\0", 18),  // UTF-16LE
        std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00\0\r\0\n\xD8", 13),            // UTF-16BE, odd
        "\xEF\xBB",                                                            // a mark cut short
        "\xFF",
    };
    for (const std::string& bytes : cases) {
        const std::u16string whole = platform::decodeText(bytes);
        for (size_t piece = 1; piece <= 4; ++piece) {
            EXPECT_EQ(decodedInPieces(bytes, piece), whole) << "pieces of " << piece;
        }
    }
}

}  // namespace
