// SPDX-License-Identifier: MIT
#include "app/message_reporter.h"

#include <gtest/gtest.h>

#include "fake/platform_fake.h"

namespace {

using platform::fake::CallKind;

class MessageReporterTest : public ::testing::Test {
protected:
    void SetUp() override { platform::fake::reset(); }
    void TearDown() override { platform::fake::reset(); }
};

TEST_F(MessageReporterTest, DisabledReporterShowsNothing) {
    const MessageReporter reporter(nullptr, false);
    EXPECT_EQ(reporter.show(u"text", u"caption", platform::MB_OK), 0);
    EXPECT_EQ(reporter.notify(u"text", platform::MB_ICONERROR), 0);
    EXPECT_TRUE(platform::fake::calls().empty());
}

TEST_F(MessageReporterTest, BoxBelongsToItsOwnerOrElseToTheForegroundWindow) {
    auto* const foreground = reinterpret_cast<platform::HWND>(0x10);
    auto* const owner = reinterpret_cast<platform::HWND>(0x20);
    platform::fake::scriptBoxAnswers({platform::IDOK, platform::IDOK, platform::IDOK});
    MessageReporter(nullptr, true).show(u"a", u"c", 0);
    platform::fake::setForegroundWindow(foreground);
    MessageReporter(nullptr, true).show(u"b", u"c", 0);
    EXPECT_EQ(MessageReporter(owner, true).show(u"c", u"c", 0), platform::IDOK);
    const auto boxes = platform::fake::callsOf(CallKind::messageBox);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[1].owner, foreground);
    EXPECT_EQ(boxes[2].owner, owner);
}

TEST_F(MessageReporterTest, NotifyUsesTheReportersEmptyCaption) {
    platform::fake::scriptBoxAnswers({platform::IDOK});
    MessageReporter(nullptr, true).notify(u"failed", platform::MB_ICONERROR);
    const auto boxes = platform::fake::callsOf(CallKind::messageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"failed");
    EXPECT_EQ(boxes[0].caption, u"");
    EXPECT_EQ(boxes[0].style, platform::MB_ICONERROR);
}

}  // namespace
