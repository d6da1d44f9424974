// The test process's application object and the event loop helpers of the window tests.
#include "EventLoop.h"

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "TestSupport.h"
#include "main/ZorvApp.h"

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

void Pump(int ms) {
    wxStopWatch watch;
    do {
        wxYield();
        wxTheApp->ProcessIdle();
        wxMilliSleep(2);
    } while (watch.Time() < ms);
}

void DestroyNow(wxWindow* window) {
    window->Destroy();
    Pump(20);
}
