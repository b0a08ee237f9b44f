// Takes a whole text from a call that fills a fixed-size buffer.
#pragma once

#include <string>

namespace platform {

// Calls `fill(buffer, size)` with a zeroed buffer, starting at the device's
// 260 characters and doubling while the text may have been cut to fit.
template <class Fill>
std::u16string queryWholeText(Fill fill) {
    for (size_t size = 260;; size *= 2) {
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
