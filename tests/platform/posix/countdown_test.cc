// SPDX-License-Identifier: MIT
// The time left that the prompt shows, and when it changes.
#include "platform/posix/countdown.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace {

using namespace platform;

// Checks the time left as shown, against a fixed clock in milliseconds, so no test waits or
// depends on the real time. A Countdown points to an atomic end time, which secondsLeft and
// millisecondsToNextChange compare with the clock value passed in; countdownText then words the
// seconds.
constexpr int64_t now = 1'000'000;

// With 4001 ms left, 5 s shows and turns to 4 s one millisecond later. The expected wait is 2, one
// past the change, so a look after it finds the new number.
TEST(CountdownTest, SecondsAreRoundedUpAndNoneShowWithoutAnEnd) {
    const struct {
        int64_t end;
        std::optional<int64_t> seconds;
        std::optional<int> nextChange;
    } cases[] = {
        {now + 5000, 5, 1001},
        {now + 4001, 5, 2},
        {now + 4000, 4, 1001},
        {now + 1, 1, 2},
        {now, std::nullopt, std::nullopt},
        {now - 10, std::nullopt, std::nullopt},
        {0, std::nullopt, 50},             // not yet known: looked at again soon
        {-1, std::nullopt, std::nullopt},  // the infinite timeout
    };
    for (const auto& c : cases) {
        std::atomic<int64_t> end{c.end};
        const Countdown countdown{&end, "_Yes", TimeoutEffect::answers};
        EXPECT_EQ(secondsLeft(countdown, now), c.seconds) << c.end - now;
        EXPECT_EQ(millisecondsToNextChange(countdown, now), c.nextChange) << c.end - now;
    }
}

TEST(CountdownTest, TheAnswerIsShownWithoutItsMnemonicOrNotAtAllWhereTheBoxJustCloses) {
    std::atomic<int64_t> end{0};
    const Countdown answers{&end, "", TimeoutEffect::answers};
    // The seconds come as an argument, so the end time of 0 plays no part here. A mnemonic in
    // brackets goes as a whole, not just its underscore.
    EXPECT_EQ(countdownText(answers, "_Yes", 5), "Yes in 5 s");
    EXPECT_EQ(countdownText(answers, "いいえ(_N)", 12), "いいえ in 12 s");
    EXPECT_EQ(countdownText(answers, "Cancel", 7200), "Cancel in 2 h");
    EXPECT_EQ(countdownText({&end, "", TimeoutEffect::closesAndNothingStarts}, "_Cancel", 6),
              "Closes in 6 s, nothing starts");
}

}  // namespace
