// The one OpenGL rendering context of the process, shared by every canvas (and the pick
// pass's own context of the same kind); the application object owns them and hands them out
// (ZorvApp::GetContext, ZorvApp::GetPickContext).
#pragma once

#include <memory>

#include <wx/glcanvas.h>

class FrameDrawer;
class World;

class ZorvGLContext : public wxGLContext {
public:
    // Makes the new context current for canvas and sets the program's whole fixed OpenGL
    // state on it; the canvas must already have its native window.
    // The drawing context also sets up the frame drawer that shares full frames of large
    // scenes among threads; the pick pass's context draws no frames and has none.
    enum class Use { Drawing, Picking };
    explicit ZorvGLContext(wxGLCanvas* canvas, Use use = Use::Drawing);
    ~ZorvGLContext() override;

    // The frame drawer this context set up, or null (the pick pass's context, or none).
    FrameDrawer* FramePool() const { return m_FramePool.get(); }

    // One frame of world into the current buffer (no swap, no viewport).
    void DrawScene(bool picking, World* world);

private:
    std::unique_ptr<FrameDrawer> m_FramePool;
};
