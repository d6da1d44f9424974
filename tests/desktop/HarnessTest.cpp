// The desktop harness's own promise: a wait that ends without its state says what it waited
// for, so that a failure in a long session names the step that did not come.
#include <gtest/gtest.h>

#include <string>

#include "Desktop.h"

using namespace desktop;

TEST(DesktopHarness, AWaitThatEndsWithoutItsStateSaysWhatItWaitedFor) {
    int polls = 0;
    const ::testing::AssertionResult waited =
        WaitUntil([&] { return ++polls > 1000000; }, "the Save As dialog to open", 60);
    ASSERT_FALSE(waited);
    EXPECT_EQ(std::string(waited.message()), "waited 60 ms for the Save As dialog to open");
    EXPECT_GT(polls, 1);
    EXPECT_TRUE(WaitUntil([&] { return ++polls > 0; }, "a state that holds", 60));
}
