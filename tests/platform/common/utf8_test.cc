// SPDX-License-Identifier: MIT
// The system's bytes as 16-bit text and back: without loss where they are
// handed back to the system, with U+FFFD where they are shown.
#include "platform/common/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(EscapedUtf8Test, BytesOutsideUtf8BecomeLoneSurrogatesAndComeBackAsTheSameBytes) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"caf\xE9", u"caf\xDCE9"},                          // Latin-1
        {"\xE3\x81/x", u"\xDCE3\xDC81/x"},                  // a cut sequence, byte by byte
        {"\xC0\xAF", u"\xDCC0\xDCAF"},                      // overlong
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},            // an encoded surrogate
        {"\xF0\x90\x80", u"\xDCF0\xDC90\xDC80"},            // four bytes cut to three
        {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},  // beyond U+10FFFF
        {"\xEF\xBF\xBD", u"\uFFFD"},                        // U+FFFD itself is valid
        {"a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", u"a\u00E9\u65E5\U0001F600"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(platform::decodeUtf8Escaped(bytes), text);
        EXPECT_EQ(platform::encodeUtf8Escaped(text), bytes);
    }
}

TEST(EscapedUtf8Test, EveryTwoByteSequenceComesBackWhole) {
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second < 256; ++second) {
            const std::string bytes{static_cast<char>(first), static_cast<char>(second), 'x'};
            ASSERT_EQ(platform::encodeUtf8Escaped(platform::decodeUtf8Escaped(bytes)), bytes)
                << first << " " << second;
        }
    }
}

TEST(EscapedUtf8Test, ShownTextHasReplacementCharactersWhereBytesWereEscaped) {
    EXPECT_EQ(platform::encodeUtf8(u"caf\xDCE9"), "caf\xEF\xBF\xBD");
    EXPECT_EQ(platform::decodeUtf8("caf\xE9"), u"caf\uFFFD");
    // A lone surrogate that stands for no byte has no byte form of its own.
    EXPECT_EQ(platform::encodeUtf8Escaped(u"\xD800-\xDC41"), "\xEF\xBF\xBD-\xEF\xBF\xBD");
}

}  // namespace
