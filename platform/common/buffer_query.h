// SPDX-License-Identifier: MIT
// Texts handed over in fixed-size buffers, both ways.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

// Copies `text` into `buffer` of `size` characters, cut to size - 1 characters
// and zero-terminated, as the system's calls hand texts over; writes nothing
// when `size` is 0. True when the whole text fitted.
inline bool copyToBuffer(std::u16string_view text, char16_t* buffer, size_t size) {
    if (size == 0) return false;
    const size_t length = std::min(text.size(), size - 1);
    std::copy_n(text.begin(), length, buffer);
    buffer[length] = 0;
    return length == text.size();
}

// The buffer that Windows CE hands over for a path, in characters (MAX_PATH).
constexpr size_t devicePathBuffer = 260;

// Calls `fill(buffer, size)` with a zeroed buffer, starting at
// `devicePathBuffer` and doubling while the text may have been cut to fit.
template <class Fill>
std::u16string queryWholeText(Fill fill) {
    for (size_t size = devicePathBuffer;; size *= 2) {
        std::u16string buffer(size, u'\0');
        fill(buffer.data(), size);
        const size_t length = buffer.find(u'\0');
        if (length != std::u16string::npos && length + 1 < size) {
            buffer.resize(length);
            return buffer;
        }
    }
}

}  // namespace platform
