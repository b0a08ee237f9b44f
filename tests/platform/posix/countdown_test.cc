// The time left that the prompt shows, and when it changes.
#include "platform/posix/countdown.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace {

using namespace platform;

constexpr int64_t now = 1'000'000;

TEST(CountdownTest, SecondsAreRoundedUpAndNoneShowWithoutAnEnd) {
    const struct {
        int64_t end;
        std::optional<int64_t> seconds;
        std::optional<int> nextChange;
    } cases[] = {
        {now + 5000, 5, 1001},  {now + 4001, 5, 2},       {now + 4000, 4, 1001},
        {now + 1, 1, 2},        {now, std::nullopt, std::nullopt},
        {now - 10, std::nullopt, std::nullopt},
        {0, std::nullopt, 50},  // not yet known: looked at again soon
        {-1, std::nullopt, std::nullopt},  // the infinite timeout
    };
    for (const auto& c : cases) {
        std::atomic<int64_t> end{c.end};
        const Countdown countdown{&end, "_Yes", "%s in %s s"};
        EXPECT_EQ(secondsLeft(countdown, now), c.seconds) << c.end - now;
        EXPECT_EQ(millisecondsToNextChange(countdown, now), c.nextChange) << c.end - now;
    }
}

TEST(CountdownTest, TheAnswerIsShownWithoutItsMnemonic) {
    std::atomic<int64_t> end{0};
    EXPECT_EQ(countdownText({&end, "", "%s in %s s"}, "_Yes", 5), "Yes in 5 s");
    EXPECT_EQ(countdownText({&end, "", "%s（あと %s 秒）"}, "いいえ(_N)", 12), "いいえ（あと 12 秒）");
    EXPECT_EQ(countdownText({&end, "", "%s in %s s"}, "Cancel", 1), "Cancel in 1 s");
}

}  // namespace
