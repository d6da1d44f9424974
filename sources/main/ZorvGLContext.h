// The one OpenGL rendering context of the process, shared by every canvas, and the calls
// through which a canvas obtains it made current for itself.
#pragma once

#include <GL/glew.h>  // GLEW must come before the toolkit's GL headers.

#include <memory>

#include <wx/glcanvas.h>

class ParallelFrame;
class World;

class ZorvGLContext : public wxGLContext {
public:
    // Makes the new context current for canvas and sets the program's whole fixed OpenGL
    // state on it; the canvas must already have its native window.
    // It also sets up the pool of threads that draws full frames of large scenes.
    explicit ZorvGLContext(wxGLCanvas* canvas);
    ~ZorvGLContext() override;

    // One frame of world into the current buffer (no swap, no viewport).
    void DrawScene(bool picking, World* world);

private:
    std::unique_ptr<ParallelFrame> m_FramePool;
};

// Creates the context in slot on the first call, then makes it current for canvas and returns
// it. GTK can make a context current only on a window that has been realised, so until the
// canvas has its native window this returns null and the caller draws nothing.
ZorvGLContext* AcquireContext(ZorvGLContext*& slot, wxGLCanvas* canvas);

// The shared context made current for canvas: the application object's. When the toolkit
// runs another application object (the GUI tests host the frame in their own), a context
// owned by this unit is used instead; ReleaseHostedContext() deletes it.
ZorvGLContext* GetSharedContext(wxGLCanvas* canvas);
void ReleaseHostedContext();

// A context of its own for the selection pass, made current for canvas (the caller sets
// the viewport), with the same fixed state. Mesa's software driver never frees a vertex buffer that
// its selection path has read from, and in the shared context those buffers hold the frames'
// vertices too: picking there kept about the whole geometry of every frame drawn around a
// click. Null until the canvas has its native window. ReleasePickContext() deletes it.
ZorvGLContext* GetPickContext(wxGLCanvas* canvas);
void ReleasePickContext();
