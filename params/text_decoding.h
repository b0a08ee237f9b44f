// The text-mode reading of a file's bytes as 16-bit characters.
#pragma once

#include <string>
#include <string_view>

// UTF-8 to UTF-16; every byte sequence that does not decode becomes U+FFFD.
std::u16string decodeUtf8(std::string_view bytes);

// A file's text: UTF-16LE or UTF-16BE after their byte-order mark, otherwise
// UTF-8 with its byte-order mark skipped; a carriage return directly before
// a line feed is dropped.
std::u16string decodeText(std::string_view bytes);
