// Feeds arbitrary bytes to the scene document reader the way the Open command does (decoded
// with encoding detection, lines joined), then saves the scene and draws and picks it, so
// that the objects built from a hostile document are exercised too.
#include <GL/freeglut.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <wx/convauto.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/string.h>

#include "GLTestContext.h"
#include "render/GLScene.h"
#include "scene/World.h"

namespace {

// Kept until the process ends: destroying it at exit unloads the OpenGL driver before the
// leak check runs, and the driver's own allocations would then be reported without names.
GLTestContext* g_Context = nullptr;

// Splits at \n, \r\n and lone \r and joins the lines with nothing between them.
wxString JoinLines(const wxString& text) {
    wxString joined;
    joined.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        if (*it != '\n' && *it != '\r')
            joined += *it;
    return joined;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    glutInit(argc, *argv);
    wxInitialize();
    wxLog::EnableLogging(false);
    g_Context = new GLTestContext(64, 64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wxConvAuto conv;
    const wxString decoded(reinterpret_cast<const char*>(data), conv, size);
    wxString text = JoinLines(decoded);
    if (text.empty())
        return 0;

    World world(nullptr, nullptr);
    world.OnXMLFileOpen(text);
    wxString saved;
    world.OnXMLFileSave(saved);
    GLScene::DrawScene(false, &world);
    delete GLScene::Pick(&world, 32, 32);
    return 0;
}
