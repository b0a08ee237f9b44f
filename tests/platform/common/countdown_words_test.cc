// SPDX-License-Identifier: MIT
#include "platform/common/countdown_words.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using platform::countdownWords;
using platform::TimeoutEffect;

// Checks how remaining seconds become words, and how those words join the line that tells what a
// timeout does. Minutes round to the nearest, half up: 150 s is 2.5 minutes and reads "3 min",
// 3570 s is 59.5 and reads "1 h". Days are cut instead: 4294967 s is about 49.7 days and reads "49
// days".
TEST(CountdownWordsTest, TimeReadsAsPeopleReadIt) {
    const struct {
        int64_t seconds;
        const char* words;
    } cases[] = {
        {1, "1 s"},
        {59, "59 s"},
        {119, "119 s"},
        {120, "2 min"},
        {149, "2 min"},
        {150, "3 min"},
        {3569, "59 min"},
        {3570, "1 h"},
        {3630, "1 h 1 min"},
        {7140, "1 h 59 min"},
        {47 * 3600 + 60, "47 h 1 min"},
        {48 * 3600 - 1, "48 h"},
        {48 * 3600, "2 days"},
        {4294967, "49 days"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::timeLeftWords(c.seconds), c.words) << c.seconds;
    }
}

// Only the effect that answers puts the given name into the line; "Cancel" is passed to the other
// two and must not appear.
TEST(CountdownWordsTest, TheLineNamesWhatTheTimeoutDoes) {
    EXPECT_EQ(countdownWords(TimeoutEffect::answers, "Yes", 5), "Yes in 5 s");
    EXPECT_EQ(countdownWords(TimeoutEffect::answers, "No", 7140), "No in 1 h 59 min");
    EXPECT_EQ(countdownWords(TimeoutEffect::closesAndNothingStarts, "Cancel", 6),
              "Closes in 6 s, nothing starts");
    EXPECT_EQ(countdownWords(TimeoutEffect::closes, "Cancel", 6), "Closes in 6 s");
}

}  // namespace
