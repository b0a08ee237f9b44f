// The text-mode reading of a file's bytes as 16-bit characters.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A file's text: UTF-16LE or UTF-16BE after their byte-order mark, otherwise
// UTF-8 with its byte-order mark skipped; a carriage return directly before
// a line feed is dropped.
std::u16string decodeText(std::string_view bytes);

}  // namespace platform
