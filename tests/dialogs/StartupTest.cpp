// Start-up as the program runs it: the splash shows for about two seconds and closes itself,
// then the first main window opens with its controller.
#include <gtest/gtest.h>

#include <wx/stopwatch.h>
#include <wx/toplevel.h>

#include "DialogsFixture.h"
#include "main/ZorvApp.h"
#include "main/ZorvControl.h"
#include "main/ZorvFrame.h"

TEST(Startup, SplashEndsThenTheFirstFrameOpensWithItsController) {
    DialogsTest::EnsureResources();
    for (wxWindow* w : wxTopLevelWindows) {
        ASSERT_EQ(nullptr, dynamic_cast<ZorvFrame*>(w)) << "a main window is left over";
    }
    wxStopWatch watch;
    // The test process's application object is a ZorvApp that leaves start-up to this test.
    ASSERT_TRUE(static_cast<ZorvApp*>(wxTheApp)->ZorvApp::OnInit());
    EXPECT_GE(watch.Time(), 1900) << "the splash did not wait for its timer";

    std::vector<ZorvFrame*> frames;
    for (wxWindow* w : wxTopLevelWindows) {
        if (auto* f = dynamic_cast<ZorvFrame*>(w))
            frames.push_back(f);
    }
    ASSERT_EQ(1u, frames.size());
    ZorvFrame* frame = frames[0];
    EXPECT_EQ(nullptr, frame->GetParent());
    EXPECT_TRUE(frame->IsShown());
    int controllers = 0;
    for (wxWindow* child : frame->GetChildren()) {
        if (auto* c = dynamic_cast<ZorvControl*>(child)) {
            ++controllers;
            EXPECT_TRUE(c->IsShown());
        }
    }
    EXPECT_EQ(1, controllers);
    DestroyNow(frame);
}
