// The desktop harness's own promise: a wait that ends without its state says what it waited
// for, so that a failure in a long session names the step that did not come.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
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

// A wait on a window whose program has ended stops as soon as the window is gone and says so,
// instead of taking its whole time (minutes, for a large document) and then reporting what an
// empty window shows.
TEST(DesktopHarness, AWaitOnTheWindowOfAProgramThatEndedStopsAtOnceAndSaysSo) {
    App app;
    const auto frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const Frame frame(frames[0]);
    ASSERT_EQ(kill(app.Pid(), SIGKILL), 0);
    int status = 0;
    ASSERT_TRUE(app.WaitForExit(10000, status));
    const auto start = std::chrono::steady_clock::now();
    const ::testing::AssertionResult objects = frame.WaitForObjects(5, 60000);
    const ::testing::AssertionResult field = frame.WaitForStatus(4, "File open OK", 60000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    for (const auto* waited : {&objects, &field}) {
        EXPECT_FALSE(*waited);
        EXPECT_NE(std::string(waited->message()).find("the window is gone"), std::string::npos)
            << waited->message();
    }
}
