// The application object: start-up (image handlers, resources, splash, first main window)
// and the owner of the process's single OpenGL rendering context.
#pragma once

#include <wx/app.h>

class wxGLCanvas;
class ZorvGLContext;

class ZorvApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

    // Creates the context on the first call that has a realised canvas, then makes it
    // current for canvas and returns it (null while the canvas has no native window).
    ZorvGLContext* GetContext(wxGLCanvas* canvas);

private:
    ZorvGLContext* m_GLContext = nullptr;
};

wxDECLARE_APP(ZorvApp);
