// The one OpenGL rendering context of the process, shared by every canvas (and the pick
// pass's own context of the same kind); the application object owns them and hands them out
// (ZorvApp::GetContext, ZorvApp::GetPickContext).
#pragma once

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
