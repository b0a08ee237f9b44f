// SPDX-License-Identifier: MIT
// The system's bytes as 16-bit text and back: any bytes come back whole, and
// the shown form is UTF-8 that differs only where the bytes were not.
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "platform/common/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = platform::decodeUtf8Escaped(bytes);
    FUZZ_CHECK(platform::encodeUtf8Escaped(text) == bytes);
    const std::string shown = platform::encodeUtf8(text);
    // What is shown decodes as it stands: valid UTF-8.
    FUZZ_CHECK(platform::decodeUtf8Escaped(shown) == platform::decodeUtf8(shown));
    if (shown == bytes) FUZZ_CHECK(text == platform::decodeUtf8(bytes));
    return 0;
}
