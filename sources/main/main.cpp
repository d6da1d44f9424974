// The process entry: freeglut's stroke font and wire solids need glutInit (and with it an X
// display) before anything is drawn; then control goes to the toolkit, which runs ZorvApp.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <GL/freeglut.h>

#include <wx/app.h>

#include <X11/Xlib.h>

#include "main/ZorvApp.h"
#include "platform/Platform.h"

wxIMPLEMENT_APP_NO_MAIN(ZorvApp);

namespace {

// freeglut ends the process on a fatal error (no display, for one); say why in our words.
void GlutFatal(const char* format, va_list args) {
    std::fputs("zorvshape: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputs("\nzorvshape needs a running X display (check the DISPLAY variable).\n", stderr);
    std::exit(EXIT_FAILURE);
}

}  // namespace

int main(int argc, char** argv) {
    // Before any library starts a thread or opens the display.
    Platform::PrepareProcess();
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fputs(
            "zorvshape: no X display: DISPLAY is not set. Start it from a desktop "
            "session or under xvfb-run.\n",
            stderr);
        return EXIT_FAILURE;
    }
    // The full frame's worker threads open display connections of their own: Xlib must be
    // thread-safe before its first call (libX11 1.8 makes it so by itself; older ones not).
    XInitThreads();
    // glutInit takes out the options it knows; the toolkit gets the command line untouched.
    std::vector<char*> glutArgs(argv, argv + argc);
    glutArgs.push_back(nullptr);
    int glutArgc = argc;
    glutInitErrorFunc(GlutFatal);
    glutInit(&glutArgc, glutArgs.data());
    return wxEntry(argc, argv);
}
