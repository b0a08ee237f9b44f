// SPDX-License-Identifier: MIT
#include "platform/common/filled_in.h"

#include <gtest/gtest.h>

namespace {

// Checks that filledIn puts values into the %s places from left to right without scanning them
// again: missing values leave nothing, spare ones are dropped, and other percent sequences stay as
// written.
TEST(FilledInTest, EachPlaceTakesTheNextValueAndNothingElseIsRead) {
    using platform::filledIn;
    EXPECT_EQ(filledIn("%s: %s (%s)", {"ask", "no display", "none"}), "ask: no display (none)");
    EXPECT_EQ(filledIn("「%s」を開始できませんでした。", {"a%sb"}),
              "「a%sb」を開始できませんでした。");
    EXPECT_EQ(filledIn("%s and %s", {"one"}), "one and ");
    EXPECT_EQ(filledIn("plain", {"unused"}), "plain");
    EXPECT_EQ(filledIn("%d %n %% %s", {"x"}), "%d %n %% x");
}

}  // namespace
