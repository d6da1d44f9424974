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
    // current for canvas and returns it. GTK can make a context current only on a window
    // that has been realised, so until the canvas has its native window this returns null
    // and the caller draws nothing.
    ZorvGLContext* GetContext(wxGLCanvas* canvas);
    // A context of its own for the selection pass, made current for canvas (the caller sets
    // the viewport), with the same fixed state. Mesa's software driver never frees a vertex buffer
    // that its selection path has read from, and in the shared context those buffers hold the
    // frames' vertices too: picking there kept about the whole geometry of every frame drawn
    // around a click. Null until the canvas has its native window.
    ZorvGLContext* GetPickContext(wxGLCanvas* canvas);

private:
    ZorvGLContext* m_GLContext = nullptr;
    ZorvGLContext* m_PickContext = nullptr;
};

wxDECLARE_APP(ZorvApp);

// The application object's context made current for canvas (GetContext); null while the
// canvas has no native window, and in a process whose application object is no ZorvApp.
ZorvGLContext* GetSharedContext(wxGLCanvas* canvas);
// The same for the application object's pick context (GetPickContext).
ZorvGLContext* GetPickContext(wxGLCanvas* canvas);
