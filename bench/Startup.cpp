// Process set-up of the benchmark tools: glutInit before anything measures text or draws a
// solid, then the toolkit with a plain wxApp so that colours and strings behave as in the
// program.
#include "Startup.h"

#include <cstdio>

#include <GL/freeglut.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

namespace BenchStartup {

bool Init(int& argc, char** argv) {
    // Only the program name: the tools' own options are not the toolkit's.
    int count = argc > 0 ? 1 : 0;
    char* args[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    glutInit(&count, args);
    count = argc > 0 ? 1 : 0;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(count, args)) {
        std::fprintf(stderr, "cannot initialise the toolkit (is there a display?)\n");
        return false;
    }
    wxTheApp->CallOnInit();
    wxLog::SetActiveTarget(new wxLogStderr);
    return true;
}

void Cleanup() {
    wxTheApp->OnExit();
    wxEntryCleanup();
}

}  // namespace BenchStartup
