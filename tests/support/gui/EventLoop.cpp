// The test process's application object and the event loop helpers of the window tests.
#include "EventLoop.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "TestSupport.h"
#include "main/ZorvApp.h"

// Last: Xlib's macros (None, Bool, Status) clash with names in the headers above.
#include <X11/Xlib.h>

namespace {

// The program's application object, so that the canvases share its one context; start-up
// (splash, first window) is left to the tests.
class GuiTestApp : public ZorvApp {
public:
    bool OnInit() override { return wxApp::OnInit(); }
};

const bool kAppInstalled = [] {
    TestSupport::SetAppFactory([]() -> wxApp* { return new GuiTestApp; });
    return true;
}();

}  // namespace

namespace {

// Runs the events until done() holds or deadlineMs have passed; returns done().
bool RunEventsUntil(const std::function<bool()>& done, int deadlineMs) {
    wxStopWatch watch;
    while (!done()) {
        if (watch.Time() >= deadlineMs)
            return done();
        wxYield();
        wxTheApp->ProcessIdle();
        if (!wxTheApp->Pending())
            wxMilliSleep(1);
    }
    return true;
}

}  // namespace

::testing::AssertionResult PumpUntil(const std::function<bool()>& done, const std::string& what,
                                     int deadlineMs) {
    if (RunEventsUntil(done, deadlineMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << deadlineMs << " ms for " << what;
}

void Pump(int ms) {
    RunEventsUntil([] { return false; }, ms);
}

void Settle(wxWindow* window) {
    // Events already sent by the server are in the queue after a round trip; what they start
    // (repaints, pending calls, idle work) may queue more, so run until a round adds nothing.
    // The bound only keeps a program that always has work from holding the test forever.
    if (Display* display = wxGetX11Display())
        XSync(display, False);
    for (int round = 0; round < 50; ++round) {
        wxYield();
        if (window != nullptr)
            window->Update();
        const bool moreIdle = wxTheApp->ProcessIdle();
        if (!moreIdle && !wxTheApp->Pending() && !wxTheApp->HasPendingEvents())
            return;
    }
}

bool IsDeleted(wxWindow* window) {
    if (wxTheApp->IsScheduledForDestruction(window))
        return false;
    for (const wxWindow* w : wxTopLevelWindows)
        if (w == window)
            return false;
    return true;
}

void DestroyNow(wxWindow* window) {
    window->Destroy();
    EXPECT_TRUE(PumpUntil([window] { return IsDeleted(window); }, "a destroyed window to go"));
}
