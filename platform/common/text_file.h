// SPDX-License-Identifier: MIT
// Reads a text file, whole, by lines, or piece by piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/common/text_decoding.h"
#include "platform/file_bytes.h"
#include "platform/file_read.h"

namespace platform {

// Takes a file's text a piece at a time, as it is read; `unitsAfter` is at
// most how many units the pieces after this one hold (from the file's size
// when it was opened). False when no more is wanted.
using TextPieceTaker = std::function<bool(std::u16string_view piece, size_t unitsAfter)>;

// Hands the text of the file at `path` to `take`, decoded as below, so that
// the file's text is never held whole. A failure with its reason for a path
// that is no regular file that can be opened and read, or when memory runs
// out on the way (the pieces taken by then are no file's text). `readAs`,
// when given, tells what the bytes were read as, and `badBytes`, as soon as a
// piece that holds them is taken, the first bytes that are not UTF-8.
FileRead readTextInPieces(const std::u16string& path, const TextPieceTaker& take,
                          TextEncoding* readAs = nullptr, BadBytes* badBytes = nullptr);

// Where a text's bytes come from: readRegularFile's work, on a file that the
// caller has found (and opened) its own way.
using ByteReader = std::function<FileRead(ByteSink& sink)>;

// The same, with the bytes from `readBytes`.
FileRead readTextInPieces(const ByteReader& readBytes, const TextPieceTaker& take,
                          TextEncoding* readAs = nullptr, BadBytes* badBytes = nullptr);

// Sets `fileText` to lines `firstLine` to `lastLine` (counted from 1; 0 means
// to the end), joined by line feeds. A failure with its reason, and
// `fileText` untouched, for a bad range, a path that is no regular file that
// can be opened, or too little memory left to read it. `readAs`,
// when given, tells what the bytes were read as.
FileRead readTextFile(const std::u16string& path, int32_t firstLine, int32_t lastLine,
                      std::u16string& fileText, TextEncoding* readAs = nullptr);

}  // namespace platform
