// SPDX-License-Identifier: MIT
// The portable formatting, as the thread failures use it.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/wide_text.h"

namespace {

// Checks the portable wsprintfW. The helper passes one value twice, for a decimal and a hex place,
// and confirms that the count returned is the length without the terminator. The function is given
// no buffer size, so the buffer must have room for formattedLimit units.
std::u16string formatted(const char16_t* format, int value) {
    char16_t buffer[platform::formattedLimit];
    const int written = platform::wsprintfW(buffer, format, value, value);
    EXPECT_EQ(static_cast<size_t>(written), std::u16string(buffer).size());
    return buffer;
}

TEST(WideTextPortableTest, FormatsTheErrorInDecimalAndInEightHexDigits) {
    const std::pair<int, std::u16string> cases[] = {
        {8, u"e=8(0x00000008)"},
        {0, u"e=0(0x00000000)"},
        {0x7FFFFFFF, u"e=2147483647(0x7fffffff)"},
        {-1, u"e=-1(0xffffffff)"},  // an error code past INT_MAX
        {INT_MIN, u"e=-2147483648(0x80000000)"},
        {0x1234567, u"e=19088743(0x01234567)"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(formatted(u"e=%d(0x%08x)", value), expected);
    }
}

TEST(WideTextPortableTest, WritesNoMoreThanItsLimit) {
    const std::u16string format(2 * platform::formattedLimit, u'a');
    // Twice the limit and filled with '#', so that a write too far shows: the terminator belongs
    // at index formattedLimit - 1, and the unit right after it must still be '#'.
    std::u16string buffer(2 * platform::formattedLimit, u'#');
    EXPECT_EQ(platform::wsprintfW(buffer.data(), (format + u"%d").c_str(), 1),
              static_cast<int>(platform::formattedLimit - 1));
    EXPECT_EQ(buffer.find(u'\0'), platform::formattedLimit - 1);
    EXPECT_EQ(buffer[platform::formattedLimit], u'#');
}

}  // namespace
